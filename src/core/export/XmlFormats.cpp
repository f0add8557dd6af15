#include "core/export/XmlFormats.h"

#include "core/export/ExportFieldRules.h"
#include "core/export/ExportRow.h"

namespace Export {

using enum OrderColumn;

namespace {

// Writes lines with a fixed indentation, each made in one piece.
class Indented {
public:
    Indented(const LineSink& emit, QLatin1String indentation)
        : emit_(emit), indentation_(indentation)
    {
    }
    void Add(const char* text) { emit_(indentation_ + QLatin1String(text)); }
    // <tag>value</tag>, the value already in its XML form.
    void Add(const char* tag, const QString& value)
    {
        const QLatin1String name(tag);
        QString line;
        line.reserve(indentation_.size() + 2 * name.size() + value.size() + 5);
        line += indentation_;
        line += QLatin1Char('<');
        line += name;
        line += QLatin1Char('>');
        line += value;
        line += QLatin1String("</");
        line += name;
        line += QLatin1Char('>');
        emit_(line);
    }

private:
    const LineSink& emit_;
    QLatin1String indentation_;
};

void WriteOfficeBankingOrder(const ExportRow& row, const LineSink& emit)
{
    Indented l3(emit, QLatin1String("   "));
    Indented l6(emit, QLatin1String("      "));
    Indented l9(emit, QLatin1String("         "));
    l3.Add("<pmtorder>");
    l6.Add("<companyinfo>");
    l9.Add("name", XmlText(row.PayerLine(1)));
    l9.Add("city", XmlText(row.PayerLine(2) + QStringLiteral(", ") + row.PayerLine(3)));
    l6.Add("</companyinfo>");
    l6.Add("<accountinfo>");
    l9.Add("acctid", row.DisplayAccount(rn_pl));
    l9.Add("<bankid />");
    l9.Add("<bankname />");
    l6.Add("</accountinfo>");
    l6.Add("<payeecompanyinfo>");
    l9.Add("name", XmlText(row.RecipientLine(1)));
    l9.Add("address", XmlText(row.RecipientLine(2)));
    l9.Add("<postalcode></postalcode>");
    l9.Add("city", XmlText(row.RecipientLine(3)));
    l6.Add("</payeecompanyinfo>");
    l6.Add("<payeeaccountinfo>");
    l9.Add("acctid", row.DisplayAccount(rn_pr));
    l9.Add("<bankid />");
    l9.Add("<bankname />");
    l6.Add("</payeeaccountinfo>");
    l6.Add("<trnuid />");
    l6.Add("dtdue", row.DateOrToday(d_valute).toString(QLatin1String("yyyy-MM-dd")) +
                        QStringLiteral("T08:00:00"));
    l6.Add("trnamt", row.ExportAmount());
    l6.Add("purpose", XmlText(row.ColumnText(opis)));
    l6.Add("purposecode", XmlText(row.ColumnText(sif_pl)));
    l6.Add("curdef", XmlText(row.ColumnText(valuta)));
    l6.Add("refmodel", XmlText(row.ModelText(mod_1)));
    l6.Add("refnumber", XmlText(row.ColumnText(poz_1)));
    l6.Add("payeerefmodel", XmlText(row.ModelText(mod_2)));
    l6.Add("payeerefnumber", XmlText(row.ColumnText(poz_2)));
    l3.Add("</pmtorder>");
}

void WriteRaiffeisenOrder(const ExportRow& row, int number, const LineSink& emit)
{
    Indented t1(emit, QLatin1String("\t"));
    Indented t2(emit, QLatin1String("\t\t"));
    const QString valueDate = row.DateOrToday(d_valute).toString(QLatin1String("dd.MM.yyyy"));
    t1.Add("<Data>");
    t2.Add("<SifraProizvodaCORE>501</SifraProizvodaCORE>");
    t2.Add("<TransakcijaID/>");
    t2.Add("<PlacanjeID/>");
    t2.Add("<DatumPrijema/>");
    t2.Add("RedniBrojNaloga", QString::number(number));
    t2.Add("<MaticniBrojNalogodavca></MaticniBrojNalogodavca>");
    t2.Add("<VasBrojNaloga></VasBrojNaloga>");
    t2.Add("SifraPlacanja", XmlText(row.ColumnText(sif_pl)));
    t2.Add("SvrhaDoznake", XmlText(row.ColumnText(opis)));
    t2.Add("<SifraValute>941</SifraValute>");
    t2.Add("Iznos", row.ExportAmount());
    t2.Add("DatumValute", valueDate);
    t2.Add("DatumValuteDo", valueDate);
    t2.Add("RacunNalogodavca", row.CanonicalAccount(rn_pl));
    t2.Add("RacunKorisnika", row.CanonicalAccount(rn_pr));
    t2.Add("ModelNalogodavca", XmlText(row.ModelText(mod_1)));
    t2.Add("PozivNaBrojNalogodavca", XmlText(row.ColumnText(poz_1)));
    t2.Add("ModelKorisnika", XmlText(row.ModelText(mod_2)));
    t2.Add("PozivNaBrojKorisnika", XmlText(row.ColumnText(poz_2)));
    t2.Add("NazivNalogodavca", XmlText(row.PayerLine(1)));
    t2.Add("MestoNalogodavca", XmlText(row.PayerLine(2)));
    t2.Add("NazivKorisnika", XmlText(row.RecipientLine(1)));
    t2.Add("MestoKorisnika", XmlText(row.RecipientLine(3)));
    t1.Add("</Data>");
}

} // namespace

QString XmlOpeningLine(int format)
{
    return format == 6 ? QStringLiteral("<pmtorderrq>") : QStringLiteral("<Nalog>");
}

QString XmlClosingLine(int format)
{
    return format == 6 ? QStringLiteral("</pmtorderrq>") : QStringLiteral("</Nalog>");
}

void WriteXmlOrder(int format, const ExportRow& row, int number, const LineSink& emit)
{
    if (format == 6)
        WriteOfficeBankingOrder(row, emit);
    else
        WriteRaiffeisenOrder(row, number, emit);
}

} // namespace Export
