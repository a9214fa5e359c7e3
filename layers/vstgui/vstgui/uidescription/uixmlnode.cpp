/*
 * Turns an XML file into a UIXmlNode tree by feeding expat fixed-size chunks. TreeBuilder gets
 * expat's element callbacks through the user-data pointer, appends each new element to the
 * innermost open one and keeps the open path on a stack. Only elements and their attributes are
 * kept; text, comments and processing instructions have no handler and are dropped.
 */
#include "uixmlnode.h"
#include <expat.h>
#include <fstream>

namespace VSTGUI
{

namespace
{

struct TreeBuilder
{
    XML_Parser parser;
    size_t maxDepth;
    std::unique_ptr<UIXmlNode> root;
    // Elements not yet closed; the size is the current depth and back() is the parent of the next
    // start tag. root's tree owns these nodes, so the pointers here own nothing.
    std::vector<UIXmlNode*> open;
    std::string error;

    static void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attrs)
    {
        auto& self = *static_cast<TreeBuilder*>(userData);
        // With maxDepth 256 the 257th nested start tag is refused; stopping the parser makes
        // XML_Parse fail, and the message set here is kept instead of expat's own.
        if (self.open.size() >= self.maxDepth)
        {
            self.error = "elements nested too deeply";
            XML_StopParser(self.parser, XML_FALSE);
            return;
        }
        auto node = std::make_unique<UIXmlNode>();
        node->name = name;
        node->line = XML_GetCurrentLineNumber(self.parser);
        node->attributes = makeOwned<UIAttributes>(const_cast<UTF8StringPtr*>(attrs));
        UIXmlNode* raw = node.get();
        if (self.open.empty())
            self.root = std::move(node);
        else
            self.open.back()->children.push_back(std::move(node));
        self.open.push_back(raw);
    }

    static void XMLCALL endElement(void* userData, const XML_Char*)
    {
        static_cast<TreeBuilder*>(userData)->open.pop_back();
    }
};

struct ParserDeleter
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

} // namespace

std::unique_ptr<UIXmlNode> readXmlFile(const std::string& path, std::string& error, size_t maxDepth)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return nullptr;
    }
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser)
    {
        error = "out of memory";
        return nullptr;
    }
    TreeBuilder builder{parser.get(), maxDepth, nullptr, {}, {}};
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::startElement, &TreeBuilder::endElement);

    char buffer[16384];
    bool done = false;
    while (!done)
    {
        file.read(buffer, sizeof(buffer));
        const auto count = static_cast<int>(file.gcount());
        // A short read means end of file, so that chunk is passed as the final one; a file whose
        // size is a multiple of the buffer ends with one extra empty final chunk.
        done = count < static_cast<int>(sizeof(buffer));
        if (XML_Parse(parser.get(), buffer, count, done ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
        {
            if (builder.error.empty())
                builder.error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) +
                                " at line " +
                                std::to_string(XML_GetCurrentLineNumber(parser.get()));
            error = builder.error;
            return nullptr;
        }
    }
    if (!builder.root)
    {
        error = "no root element";
        return nullptr;
    }
    return std::move(builder.root);
}

} // namespace VSTGUI
