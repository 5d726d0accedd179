#ifndef TESSIL_XML_DOM_H
#define TESSIL_XML_DOM_H

#include <tessil/xml/detail/inline_storage.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>

namespace tessil {
namespace xml {

class DOM;
class DOMElement;

/// Elements in document order, as filled by DOMElement::getChildren and the
/// path queries.
using DOMElementList = std::list<DOMElement>;

/// Attribute name to value; lists the attributes in ascending byte order of
/// their names, not in document order.
using DOMAttributes = std::map<std::string, std::string>;

/// Non-owning handle to one node of a DOM. A default-constructed handle is
/// the empty element: its getters give empty results, its setters false.
/// A handle stays valid while its document is neither destroyed nor replaced
/// (by a successful load, fromString or reset) and its node is not removed.
class DOMElement {
public:
    DOMElement();
    DOMElement(const DOMElement& oOther);
    DOMElement& operator=(const DOMElement& oOther);
    ~DOMElement();

    std::string getName() const;
    bool setName(const std::string& strName);

    /// The value of the first text child, or the empty text.
    std::string getData() const;
    /// Sets the value of the first child node, appending a text child when
    /// there is none; false when the first child is an element.
    bool setData(const std::string& strData);

    /// The attribute's value, or strDefault when the element has no
    /// attribute of that name.
    std::string getAttribute(const std::string& strName,
                             const std::string& strDefault = std::string()) const;
    DOMAttributes getAttributes() const;
    /// Appends the attribute when missing; false for an empty name.
    bool setAttribute(const std::string& strName, const std::string& strValue);
    bool hasAttribute(const std::string& strName) const;

    /// Appends a new child element after the existing children.
    DOMElement createChild(const std::string& strName);
    /// Inserts a new child element directly before oExistingChild; the empty
    /// element when oExistingChild is not a child of this element.
    DOMElement insertChild(const std::string& strName, const DOMElement& oExistingChild);
    /// Removes the first child of that name.
    bool removeChild(const std::string& strName);
    /// The first child whose name equals strName exactly.
    DOMElement getChild(const std::string& strName) const;
    /// Every child node, text nodes included (they have an empty name).
    DOMElementList getChildren() const;
    DOMElement getParent() const;
    /// The names from the document down to this element, each after a "/".
    std::string getPath() const;
    /// A copy of the document this handle was reached from; an empty (reset)
    /// document for a handle produced by a path query, which carries none.
    DOM getDocument() const;

    /// Evaluates an XPath 1.0 query relative to this element. No match:
    /// oElement becomes the empty element and the result is false. A match:
    /// oElement refers to the matched node and the result is true; a matched
    /// attribute leaves oElement without a node (test isNull). An invalid
    /// query gives false and leaves oElement unchanged.
    bool findNode(const std::string& strQuery, DOMElement& oElement) const;
    /// Clears lstElements and fills it with every match in document order;
    /// false when nothing matched or the query is invalid.
    bool findNodes(const std::string& strQuery, DOMElementList& lstElements) const;

    /// True when this element equals the empty element.
    bool isNull() const;

private:
    friend class DOM;
    friend class DOMElementAccess;
    struct Impl;
    Impl& impl() noexcept;
    const Impl& impl() const noexcept;

    detail::InlineStorage<2 * sizeof(void*), alignof(void*)> m_storage;
};

/// Equal when both are empty or refer to the same node, or when name,
/// attributes, text and the sequence of element descendants (each compared
/// by name, attributes and text) are equal; nesting is not compared.
bool operator==(const DOMElement& oLeft, const DOMElement& oRight);
bool operator!=(const DOMElement& oLeft, const DOMElement& oRight);

/// An XML document. A new or reset document holds one element with an empty
/// name; load and fromString replace it with a parsed document, keeping the
/// previous one when parsing fails.
class DOM {
public:
    DOM();
    /// Copies the document tree; the last error text is not copied.
    DOM(const DOM& oOther);
    DOM& operator=(const DOM& oOther);
    ~DOM();

    /// Parses the file; on failure the last error text tells why and the
    /// document stays as it was.
    bool load(const std::string& strFilePath);
    /// Parses the text like load.
    bool fromString(const std::string& strXml);
    /// Writes toString() to the file through a temporary file that replaces
    /// the target only when fully written; on failure the old file is left
    /// as it was and the last error text is "Failed to save dom to file".
    bool save(const std::string& strFilePath);
    /// The document as save writes it: an XML declaration, one element per
    /// line, four blanks of indentation per level.
    std::string toString() const;
    std::string getLastError() const;
    /// Why the last save failed, as the system tells it (the step, the file
    /// and the system's error text); empty when the last save succeeded or
    /// there was none.
    std::string getLastSaveReason() const;
    DOMElement getRoot() const;
    void reset();

    /// The queries of the root element.
    bool findNode(const std::string& strQuery, DOMElement& oElement) const;
    bool findNodes(const std::string& strQuery, DOMElementList& lstElements) const;

private:
    friend class DOMElementAccess;
    struct Impl;
    Impl& impl() noexcept;
    const Impl& impl() const noexcept;
    bool parse(const char* pData, std::size_t nSize, bool bTextIsUtf8);

    detail::InlineStorage<320, alignof(std::max_align_t)> m_storage;
};

/// Compares the root elements as elements.
bool operator==(const DOM& oLeft, const DOM& oRight);
bool operator!=(const DOM& oLeft, const DOM& oRight);

/// Sorts the matches of strQuery (relative to oElement) stably by the value
/// of the attribute strAttribute, missing attributes as the empty text, and
/// moves them into one run under the parent of the smallest: ascending from
/// where the smallest stood for nOrder 0, descending and ending there for any
/// other order. Returns the number of matches.
std::size_t sortNodes(const DOMElement& oElement, const std::string& strQuery,
                      const std::string& strAttribute, int nOrder);
/// Sorts the matches of strQuery stably by name and moves them, under the
/// parent of the first in sorted order, to the end (nOrder 0, ascending) or
/// to the beginning (any other order, descending). True when anything
/// matched.
bool sortNodes(const DOMElement& oElement, const std::string& strQuery, int nOrder);
/// For i from 1 to nCount, replaces every "[*]" in strQuery by "[i]" and
/// sorts those matches (by name when strAttribute is empty). True when every
/// index matched something.
bool sortIndexedNodes(const DOMElement& oElement, const std::string& strQuery,
                      const std::string& strAttribute, int nOrder, std::size_t nCount);
bool sortIndexedNodes(const DOMElement& oElement, const std::string& strQuery, int nOrder,
                      std::size_t nCount);

/// True when an XML 1.0 document can carry every character of the UTF-8
/// text. It can not carry a control character other than tab, line feed and
/// carriage return, nor U+FFFE or U+FFFF, not even as a character reference:
/// a conforming reader refuses a document that holds one, so a text a user
/// enters must not bring one in.
bool isCarriedByXml(const std::string& strText);
/// The text with each character that XML can not carry written as
/// "<U+000C>", for a message that shows the text: the characters themselves
/// show as nothing.
std::string markCharactersXmlCannotCarry(const std::string& strText);

} // namespace xml
} // namespace tessil

#endif // TESSIL_XML_DOM_H
