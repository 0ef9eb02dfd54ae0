// The XML/RDF text of presets, preferences and the last-used settings: writing
// elements and the document frame, and finding elements again.
//
// There is no XML parser. Reading is a search for the exact bytes of the writer's
// opening and closing tags, so elements may stand anywhere, in any order, and what is
// not found is simply absent. The search never looks inside a CDATA section, and
// the writer splits a "]]>" in its CDATA text over two sections: a name or a
// description can hold any bytes, tags included, and reads back exactly without
// being taken for an element.
//
// Text is 8-bit (the ANSI code page; GBK for the Chinese element names); lines end
// in "\r\n". Source texts come with a length and need no terminating zero.
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The prefixes, the RDF/XML syntax namespace and the element names of the frame.
inline constexpr std::string_view kXmlRdfPrefix = "rdf";
inline constexpr std::string_view kXmlRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kXmlRootName = "RDF";
inline constexpr std::string_view kXmlDocumentName = "Document";
inline constexpr std::string_view kXmlProductPrefix = "gms";
inline constexpr std::string_view kXmlLineEnd = "\r\n";

// Appends "prefix:name", or the name alone when the prefix is empty.
void XmlQualifiedName(std::string& out, std::string_view prefix, std::string_view name);
// Appends the line <rdf:RDF xmlns:rdf="...">.
void XmlOpenRdf(std::string& out);
// Appends the line <rdf:Document rdf:about="" xmlns:prefix="namespace">.
void XmlOpenDocument(std::string& out, std::string_view prefix, std::string_view ns);
// Appends <prefix:name>text</prefix:name> and a line end. Plain text is written as
// it stands; CDATA text is wrapped, with every "]]>" split over two sections.
void XmlWriteElement(std::string& out, std::string_view prefix, std::string_view name,
                     std::string_view text, bool asCData);
// Appends <prefix:name> without a line end.
void XmlOpenTag(std::string& out, std::string_view prefix, std::string_view name);
// Appends </prefix:name> without a line end.
void XmlCloseTag(std::string& out, std::string_view prefix, std::string_view name);
// Appends </rdf:Document> without a line end.
void XmlCloseDocument(std::string& out);

// Finds the first opening tag <prefix:name> and the first closing tag </prefix:name>
// outside CDATA sections; when both exist and the opening one comes first, the text
// between them, through XmlStripCData, replaces the out text and the result is true.
// Otherwise the out text is untouched.
bool XmlReadElement(std::string& out, std::string_view source, std::string_view prefix,
                    std::string_view name);
// The out text becomes the joined contents of the CDATA sections of the text, or
// the whole text when it holds no complete section.
void XmlStripCData(std::string& out, std::string_view text);

// The position of the first occurrence of the pattern outside CDATA sections, from
// the given position on, or npos. A "<![CDATA[" without a later "]]>" starts no
// section.
size_t XmlFindOutsideCData(std::string_view source, std::string_view pattern, size_t from = 0);

// A decimal integer as the readers take it: leading blanks, an optional sign, then
// digits up to the first other character; no digits give 0. Numbers beyond the
// 32-bit range saturate.
int32_t XmlParseInteger(std::string_view text);
