/*
 * Builds one order's XML element for each of two bank formats as a single text of several lines. A
 * record function reserves a RecordText, a writer fills it through Indented objects, one per
 * nesting depth, and the finished text is taken out without its final line end. All depths append
 * to the same RecordText, so the sequence of calls is the sequence of lines. Text from the order
 * is added with AddText, which passes it through AppendXmlText; Add copies its value unchanged.
 */
#include "core/export/XmlFormats.h"

#include "core/export/ExportFieldRules.h"
#include "core/export/ExportRow.h"
#include "core/export/RecordText.h"

namespace Export {

using enum OrderColumn;

namespace {

// Appends lines with a fixed indentation to one record, each ended by CR LF. Lines and tags are
// literals, their lengths known when compiled.
class Indented {
public:
    // N counts the literal's terminating null, so N - 1 is its length; the same holds for the
    // lines and tags below. Only a view of the indentation is kept, which suits literals because
    // they live as long as the program.
    template <qsizetype N>
    Indented(RecordText& out, const char16_t (&indentation)[N])
        : out_(out), indentation_(indentation, N - 1)
    {
    }
    template <qsizetype N> void Add(const char16_t (&line)[N])
    {
        out_ += indentation_;
        out_ += QStringView(line, N - 1);
        out_ += kLineEnd;
    }
    // <tag>value</tag>, the value already in its XML form.
    template <qsizetype N> void Add(const char16_t (&tag)[N], QStringView value)
    {
        Open(QStringView(tag, N - 1));
        out_ += value;
        Close(QStringView(tag, N - 1));
    }
    // <tag>text</tag>, the text written by AppendXmlText.
    template <qsizetype N> void AddText(const char16_t (&tag)[N], const QString& text)
    {
        Open(QStringView(tag, N - 1));
        AppendXmlText(out_, text);
        Close(QStringView(tag, N - 1));
    }

private:
    static constexpr QStringView kLineEnd{u"\r\n", 2};

    void Open(QStringView tag)
    {
        out_ += indentation_;
        out_ += u'<';
        out_ += tag;
        out_ += u'>';
    }
    void Close(QStringView tag)
    {
        out_ += QStringView(u"</", 2);
        out_ += tag;
        out_ += u'>';
        out_ += kLineEnd;
    }

    // Held by reference, so the record must outlive this object; the writers below create theirs
    // as locals over the caller's record.
    RecordText& out_;
    QStringView indentation_;
};

// The number in each object's name is its indentation in spaces. Opening and closing tags of the
// groups are separate literal lines that nothing pairs up, so a new group needs both, at the same
// depth.
void WriteOfficeBankingOrder(const ExportRow& row, RecordText& out)
{
    Indented l3(out, u"   ");
    Indented l6(out, u"      ");
    Indented l9(out, u"         ");
    l3.Add(u"<pmtorder>");
    l6.Add(u"<companyinfo>");
    l9.AddText(u"name", row.PayerLine(1));
    // The payer's second and third lines share one element, while the recipient's go into address
    // and city separately. The comma is added even when the second line is empty.
    l9.AddText(u"city", row.PayerLine(2) + QStringLiteral(", ") + row.PayerLine(3));
    l6.Add(u"</companyinfo>");
    l6.Add(u"<accountinfo>");
    l9.Add(u"acctid", row.DisplayAccount(rn_pl));
    l9.Add(u"<bankid />");
    l9.Add(u"<bankname />");
    l6.Add(u"</accountinfo>");
    l6.Add(u"<payeecompanyinfo>");
    l9.AddText(u"name", row.RecipientLine(1));
    l9.AddText(u"address", row.RecipientLine(2));
    l9.Add(u"<postalcode></postalcode>");
    l9.AddText(u"city", row.RecipientLine(3));
    l6.Add(u"</payeecompanyinfo>");
    l6.Add(u"<payeeaccountinfo>");
    l9.Add(u"acctid", row.DisplayAccount(rn_pr));
    l9.Add(u"<bankid />");
    l9.Add(u"<bankname />");
    l6.Add(u"</payeeaccountinfo>");
    l6.Add(u"<trnuid />");
    l6.Add(u"dtdue", DateText(row.DateOrToday(d_valute), u"yyyy-MM-ddT08:00:00"));
    l6.Add(u"trnamt", row.ExportAmount());
    // Takes the purpose as ColumnText(opis), where the text formats call Purpose().
    l6.AddText(u"purpose", row.ColumnText(opis));
    l6.AddText(u"purposecode", row.ColumnText(sif_pl));
    l6.AddText(u"curdef", row.ColumnText(valuta));
    l6.AddText(u"refmodel", row.ModelText(mod_1));
    l6.AddText(u"refnumber", row.ColumnText(poz_1));
    l6.AddText(u"payeerefmodel", row.ModelText(mod_2));
    l6.AddText(u"payeerefnumber", row.ColumnText(poz_2));
    l3.Add(u"</pmtorder>");
}

// number is written as RedniBrojNaloga exactly as passed in, so numbering the orders is up to the
// caller.
void WriteRaiffeisenOrder(const ExportRow& row, int number, RecordText& out)
{
    Indented t1(out, u"\t");
    Indented t2(out, u"\t\t");
    // Formatted once for both date elements, so DatumValute and DatumValuteDo cannot differ, even
    // when DateOrToday falls back to today.
    const QString valueDate = DateText(row.DateOrToday(d_valute), u"dd.MM.yyyy");
    t1.Add(u"<Data>");
    t2.Add(u"<SifraProizvodaCORE>501</SifraProizvodaCORE>");
    t2.Add(u"<TransakcijaID/>");
    t2.Add(u"<PlacanjeID/>");
    t2.Add(u"<DatumPrijema/>");
    t2.Add(u"RedniBrojNaloga", QString::number(number));
    t2.Add(u"<MaticniBrojNalogodavca></MaticniBrojNalogodavca>");
    t2.Add(u"<VasBrojNaloga></VasBrojNaloga>");
    t2.AddText(u"SifraPlacanja", row.ColumnText(sif_pl));
    t2.AddText(u"SvrhaDoznake", row.ColumnText(opis));
    // A constant in this layout; the order's valuta is not read anywhere in this writer.
    t2.Add(u"<SifraValute>941</SifraValute>");
    t2.Add(u"Iznos", row.ExportAmount());
    t2.Add(u"DatumValute", valueDate);
    t2.Add(u"DatumValuteDo", valueDate);
    t2.Add(u"RacunNalogodavca", row.CanonicalAccount(rn_pl));
    t2.Add(u"RacunKorisnika", row.CanonicalAccount(rn_pr));
    t2.AddText(u"ModelNalogodavca", row.ModelText(mod_1));
    t2.AddText(u"PozivNaBrojNalogodavca", row.ColumnText(poz_1));
    t2.AddText(u"ModelKorisnika", row.ModelText(mod_2));
    t2.AddText(u"PozivNaBrojKorisnika", row.ColumnText(poz_2));
    t2.AddText(u"NazivNalogodavca", row.PayerLine(1));
    t2.AddText(u"MestoNalogodavca", row.PayerLine(2));
    t2.AddText(u"NazivKorisnika", row.RecipientLine(1));
    t2.AddText(u"MestoKorisnika", row.RecipientLine(3));
    t1.Add(u"</Data>");
}

} // namespace

// Inner lines keep their CR LF, and only the last is cut, because a line writer such as
// AtomicLineFile::Add ends each text it receives with its own. Leaving it in would put an empty
// line after each order.
QString OfficeBankingXmlRecord(const ExportRow& row)
{
    RecordText record(2048);
    WriteOfficeBankingOrder(row, record);
    record.Chop(2); // the writer ends the record's last line
    return record.Take();
}

QString RaiffeisenXmlRecord(const ExportRow& row, int number)
{
    RecordText record(2048);
    WriteRaiffeisenOrder(row, number, record);
    // Drops the CR LF after </Data>, two characters; it must stay in step with the length of
    // kLineEnd.
    record.Chop(2);
    return record.Take();
}

} // namespace Export
