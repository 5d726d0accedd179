#ifndef TESSIL_XML_DOM_VIEW_H
#define TESSIL_XML_DOM_VIEW_H

#include <tessil/xml/dom.h>

namespace tessil {
namespace xml {

/// Read-only view of one attribute of a parsed document. Cheap to copy; the
/// texts belong to the document and stay valid as long as a DOMElement
/// handle to the attribute's element would. A default-constructed view is
/// the end of an element's attributes.
class DOMAttributeView {
public:
    DOMAttributeView() = default;

    bool isNull() const { return m_attribute == nullptr; }
    /// The name and the value; the empty text for the null view.
    const char* getName() const;
    const char* getValue() const;
    /// The element's next attribute in document order, or the null view.
    DOMAttributeView getNext() const;

private:
    friend class DOMNodeView;
    explicit DOMAttributeView(void* attribute) : m_attribute(attribute) {}
    void* m_attribute = nullptr;
};

/// Read-only view of one node of a parsed document, for code that visits a
/// whole document once: unlike DOMElement it hands out the document's own
/// texts without copying them, and moves to a neighbour without building
/// lists. A default-constructed view is the null node, whose texts are empty
/// and whose neighbours are null.
class DOMNodeView {
public:
    DOMNodeView() = default;
    /// The node the handle refers to; the null view for the empty element
    /// without a node.
    explicit DOMNodeView(const DOMElement& oElement);

    bool isNull() const { return m_node == nullptr; }
    bool isElement() const;
    /// The element's name; the empty text for other nodes.
    const char* getName() const;
    /// The value of the first text child, as DOMElement::getData.
    const char* getData() const;
    /// The first attribute in document order; with DOMAttributeView::getNext
    /// every attribute in one pass.
    DOMAttributeView getFirstAttribute() const;
    DOMNodeView getFirstChild() const;
    DOMNodeView getNextSibling() const;
    /// The parent node; the document node above the root element is a node
    /// without a name, and its parent is null.
    DOMNodeView getParent() const;
    /// The first child whose name equals pName exactly, as DOMElement::getChild.
    DOMNodeView getChild(const char* pName) const;
    /// A handle to the same node, as the path queries return it: it carries
    /// no document (see DOMElement::getDocument).
    DOMElement toElement() const;

    friend bool operator==(DOMNodeView oLeft, DOMNodeView oRight) { return oLeft.m_node == oRight.m_node; }
    friend bool operator!=(DOMNodeView oLeft, DOMNodeView oRight) { return oLeft.m_node != oRight.m_node; }

private:
    explicit DOMNodeView(void* node) : m_node(node) {}
    void* m_node = nullptr;
};

} // namespace xml
} // namespace tessil

#endif // TESSIL_XML_DOM_VIEW_H
