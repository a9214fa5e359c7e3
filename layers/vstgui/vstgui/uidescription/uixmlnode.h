#pragma once

#include "uiattributes.h"
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

// One element of a UI description file with its attributes and child elements.
// Threading: UI thread only.
struct UIXmlNode
{
    std::string name;
    // Where the element starts in its file, from 1.
    size_t line{0};
    SharedPointer<UIAttributes> attributes;
    std::vector<std::unique_ptr<UIXmlNode>> children;
};

// Reads a whole XML file into a node tree with expat. Answers null, with a message in error,
// when the file cannot be read, is not well-formed or nests deeper than maxDepth elements.
std::unique_ptr<UIXmlNode> readXmlFile(const std::string& path, std::string& error,
                                       size_t maxDepth = 256);

} // namespace VSTGUI
