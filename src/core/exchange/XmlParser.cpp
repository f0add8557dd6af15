/*
 * Feeds a device to expat in chunks of 64 KB and turns expat's C callbacks into calls on a
 * Handler. A Context on the stack of Parse is the state they share: callbacks cannot return a
 * result, so they record an exception or a refusal there, or see the handler's done flag, and stop
 * the parser. Parse reads these after each chunk, before it looks at expat's own status. The two
 * attribute lookups serve handlers while a start callback runs.
 */
#include "core/exchange/XmlParser.h"

#include "core/exchange/WindowsCodepage.h"

#include <cstring>
#include <expat.h>
#include <memory>

namespace {

struct Context {
    XML_Parser parser;
    XmlParser::Handler& handler;
    std::exception_ptr error;
    bool refused = false;
    int depth = 0;
    XmlParser::ElementNames names;
};

std::string_view ElementName(const Context& context, const char* name)
{
    if (context.names == XmlParser::ElementNames::Qualified)
        return name;
    // The last bar is the one expat put in: a namespace may itself hold a bar, a local name
    // cannot. "urn:a|b|row" gives "row".
    const char* bar = std::strrchr(name, '|');
    return bar ? std::string_view(bar + 1) : std::string_view(name);
}

// Runs a handler call; stops the parser when the handler is done or throws. expat may still
// report the end of an empty element after it was stopped: the handler hears nothing more.
template <typename Call> void Guarded(void* data, Call call)
{
    auto& context = *static_cast<Context*>(data);
    // A handler that comes in with done already set hears nothing, so done must be cleared before
    // a handler is used again.
    if (context.error || context.refused || context.handler.done)
        return;
    try {
        call(context.handler);
        if (context.handler.done)
            XML_StopParser(context.parser, XML_FALSE);
    } catch (...) {
        // An exception must not unwind through expat's C frames. It is kept here and thrown again
        // by Parse once expat has returned.
        context.error = std::current_exception();
        XML_StopParser(context.parser, XML_FALSE);
    }
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& context = *static_cast<Context*>(data);
    // expat keeps every open element; no part of a workbook nests deeply.
    if (++context.depth > XmlParser::kMaxDepth) {
        // The root counts as depth 1, so the 256th level still passes and the 257th refuses the
        // document without reaching the handler.
        context.refused = true;
        XML_StopParser(context.parser, XML_FALSE);
        return;
    }
    Guarded(data,
            [&](XmlParser::Handler& h) { h.StartElement(ElementName(context, name), attributes); });
}

void OnEnd(void* data, const XML_Char* name)
{
    auto& context = *static_cast<Context*>(data);
    --context.depth;
    Guarded(data, [&](XmlParser::Handler& h) { h.EndElement(ElementName(context, name)); });
}

void OnText(void* data, const XML_Char* text, int length)
{
    // expat may deliver the text of one element in several pieces, so a handler has to append
    // them. The view holds only during the call and has no ending null.
    Guarded(data, [&](XmlParser::Handler& h) {
        h.Text(std::string_view(text, static_cast<size_t>(length)));
    });
}

void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto& context = *static_cast<Context*>(data);
    context.refused = true;
    XML_StopParser(context.parser, XML_FALSE);
}

// Documents that programs of this country write in a Windows code page ("windows-1250" for
// Serbian Latin); expat itself knows only the UTF and Latin-1 encodings.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    const QString encoding = QString::fromUtf8(name).toLower();
    int codepage = 0;
    for (const int known : {1250, 1251, 1252})
        if (encoding == QStringLiteral("windows-%1").arg(known) ||
            encoding == QStringLiteral("cp%1").arg(known))
            codepage = known;
    if (codepage == 0)
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        // For example, byte 0x8A of code page 1250 is Š and maps to 0x160.
        const std::optional<QString> text =
            WindowsCodepage::Decode(QByteArray(1, static_cast<char>(byte)), codepage);
        // -1: a byte the code page leaves unassigned is malformed input.
        info->map[byte] = text && text->size() == 1 ? text->at(0).unicode() : -1;
    }
    info->data = nullptr;
    // No converter is needed because the map holds no value below -1, which would announce a
    // sequence of several bytes.
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

bool XmlParser::Parse(QIODevice& device, Handler& handler, ElementNames names)
{
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, '|'), &XML_ParserFree);
    if (!parser)
        return false;
    Context context{parser.get(), handler, {}, false, 0, names};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
    XML_SetUnknownEncodingHandler(parser.get(), OnUnknownEncoding, nullptr);

    constexpr int kChunk = 64 * 1024;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), kChunk);
        if (!buffer)
            return false;
        // A read of 0 bytes counts as the end of the document, so the device must not return 0
        // while more data may still come.
        const qint64 read = device.read(static_cast<char*>(buffer), kChunk);
        if (read < 0)
            return false;
        const XML_Status status =
            XML_ParseBuffer(parser.get(), static_cast<int>(read), read == 0 ? XML_TRUE : XML_FALSE);
        // The order matters: a stopped parser also reports an error status, so an exception, a
        // refusal and a handler that is done must be told apart before status is judged.
        if (context.error)
            std::rethrow_exception(context.error);
        if (context.refused)
            return false;
        if (handler.done)
            return true;
        if (status != XML_STATUS_OK)
            return false;
        if (read == 0)
            return true;
    }
}

const char* XmlParser::Attribute(const char** attributes, std::string_view name)
{
    // Whole names are compared, so "id" does not find "namespace|id"; NamespacedAttribute does
    // that.
    for (const char** a = attributes; *a; a += 2)
        if (name == *a)
            return a[1];
    return nullptr;
}

const char* XmlParser::NamespacedAttribute(const char** attributes, std::string_view name)
{
    for (const char** a = attributes; *a; a += 2) {
        const char* bar = std::strrchr(*a, '|');
        if (bar && name == bar + 1)
            return a[1];
    }
    return nullptr;
}
