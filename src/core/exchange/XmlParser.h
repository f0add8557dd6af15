#pragma once
// Streams one XML document from a device through expat, in chunks, to a handler. Element and
// attribute names arrive without their namespace prefix; an attribute in a namespace arrives as
// "namespace|name", and so does an element when the caller asks for qualified element names.
// Documents with a DTD are refused (no part of a workbook has one, and none may expand entities),
// and so are elements nested deeper than kMaxDepth. Besides the encodings expat knows (UTF-8,
// UTF-16, ISO-8859-1, US-ASCII), documents in Windows code pages 1250, 1251 and 1252 are read;
// texts always arrive as UTF-8.
#include <QIODevice>
#include <exception>
#include <string_view>

class XmlParser {
public:
    class Handler {
    public:
        virtual ~Handler() = default;
        // attributes: name and value pairs, ended by a null name.
        virtual void StartElement(std::string_view name, const char** attributes) = 0;
        virtual void EndElement(std::string_view name) = 0;
        virtual void Text(std::string_view) {}

        // Set by a handler that has read all it needs: the rest of the document is not read.
        bool done = false;
    };

    static constexpr int kMaxDepth = 256;

    // Local: an element's name without its namespace. Qualified: "namespace|name" for an element
    // in a namespace, for documents whose senders choose their own prefixes.
    enum class ElementNames { Local, Qualified };

    // False when the document is not well-formed XML, has a DTD, nests too deeply or the device
    // fails. What a
    // handler throws ends the parsing and passes on.
    static bool Parse(QIODevice& device, Handler& handler,
                      ElementNames names = ElementNames::Local);

    // The value of the attribute of that name (without namespace); null when there is none.
    static const char* Attribute(const char** attributes, std::string_view name);
    // The value of an attribute in any namespace with that name, e.g. r:id; null when none.
    static const char* NamespacedAttribute(const char** attributes, std::string_view name);
};
