#include <tessil/xml/dom.h>
#include <tessil/xml/dom_view.h>

#include <tessil/filesystem/safe_save.h>

#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tessil {
namespace xml {

struct DOMElement::Impl {
    pugi::xml_node node;
    const DOM* dom = nullptr;
};

struct DOM::Impl {
    pugi::xml_document document;
    std::string lastError;
    std::string lastSaveReason;
};

/// Reaches into the handles for the free functions of this file.
class DOMElementAccess {
public:
    static DOMElement make(pugi::xml_node node, const DOM* dom)
    {
        DOMElement element;
        element.impl().node = node;
        element.impl().dom = dom;
        return element;
    }
    static pugi::xml_node node(const DOMElement& element) { return element.impl().node; }
};

namespace {

using Access = DOMElementAccess;

// The parse options the description and mapping files rely on: no
// declaration, comments, processing instructions or document type kept,
// whitespace-only text dropped, references expanded, line ends normalised.
constexpr unsigned int parseOptions = pugi::parse_default;
const char* const indentText = "    ";
const char* const saveFailedText = "Failed to save dom to file";

std::string statusText(pugi::xml_parse_status status)
{
    pugi::xml_parse_result result;
    result.status = status;
    return result.description();
}

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& text) : m_text(text) {}
    void write(const void* data, size_t size) override
    {
        m_text.append(static_cast<const char*>(data), size);
    }

private:
    std::string& m_text;
};

/// Passes pugixml's output to a file through one reused buffer; remembers a
/// failed write (errno tells why).
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(int fd) : m_fd(fd) {}
    void write(const void* data, size_t size) override
    {
        if (m_used + size > sizeof(m_buffer)) flush();
        if (size > sizeof(m_buffer)) {
            writeAll(static_cast<const char*>(data), size);
            return;
        }
        std::memcpy(m_buffer + m_used, data, size);
        m_used += size;
    }
    bool flush()
    {
        writeAll(m_buffer, m_used);
        m_used = 0;
        return m_ok;
    }

private:
    void writeAll(const char* data, size_t size)
    {
        while (m_ok && size > 0) {
            const ssize_t written = ::write(m_fd, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                m_ok = false;
                return;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
    }

    int m_fd;
    bool m_ok = true;
    size_t m_used = 0;
    char m_buffer[65536];
};

struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

/// A buffer from pugixml's own allocator, so that the parser can take it
/// over and parse it in place instead of copying the whole file once more.
class ParserBuffer {
public:
    ParserBuffer() = default;
    ParserBuffer(const ParserBuffer&) = delete;
    ParserBuffer& operator=(const ParserBuffer&) = delete;
    ~ParserBuffer()
    {
        if (m_data != nullptr) pugi::get_memory_deallocation_function()(m_data);
    }

    /// Room for at least `capacity` bytes, keeping the first `size()`; false
    /// when the allocator refuses.
    bool reserve(size_t capacity)
    {
        if (capacity <= m_capacity) return true;
        // Never zero bytes: the allocator may answer that with no buffer.
        void* grown = pugi::get_memory_allocation_function()(capacity > 0 ? capacity : 1);
        if (grown == nullptr) return false;
        if (m_size > 0) std::memcpy(grown, m_data, m_size);
        if (m_data != nullptr) pugi::get_memory_deallocation_function()(m_data);
        m_data = static_cast<char*>(grown);
        m_capacity = capacity > 0 ? capacity : 1;
        return true;
    }
    char* end() { return m_data + m_size; }
    size_t room() const { return m_capacity - m_size; }
    void grow(size_t count) { m_size += count; }
    size_t size() const { return m_size; }
    /// Hands the buffer over; this object is empty afterwards.
    char* release()
    {
        char* data = m_data;
        m_data = nullptr;
        m_size = m_capacity = 0;
        return data;
    }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// Reads a regular file whole. Opening without blocking and checking the kind
// before reading keeps a FIFO from hanging the reader and a directory from
// being read at all. Any failure to open counts as a missing file, as the
// parser's own file loading reports it.
pugi::xml_parse_status readRegularFile(const std::string& path, ParserBuffer& content)
{
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return pugi::status_file_not_found;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return pugi::status_io_error;
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return pugi::status_io_error;
    }
    // One allocation for the usual file, read into directly; the cap keeps a
    // file that claims a huge size from reserving it up front. A file that
    // grows while it is read gets more room as it goes.
    constexpr off_t reserveLimit = off_t{1} << 28;
    constexpr size_t chunkSize = 65536;
    if (!content.reserve(static_cast<size_t>(std::min(info.st_size, reserveLimit)) + 1)) {
        return pugi::status_out_of_memory;
    }
    for (;;) {
        if (content.room() == 0 && !content.reserve(content.size() + std::max(content.size() / 2, chunkSize))) {
            return pugi::status_out_of_memory;
        }
        const ssize_t count = ::read(file.fd, content.end(), content.room());
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return pugi::status_io_error;
        }
        content.grow(static_cast<size_t>(count));
    }
    return pugi::status_ok;
}

/// Replaces the document by a successfully parsed one; otherwise keeps it
/// and tells why in the last error text.
bool adoptParsed(pugi::xml_document& parsed, const pugi::xml_parse_result& result,
                 pugi::xml_document& document, std::string& lastError)
{
    if (!result) {
        lastError = result.description();
        return false;
    }
    document = std::move(parsed);
    lastError.clear();
    return true;
}

std::vector<pugi::xml_node> elementDescendants(pugi::xml_node node)
{
    std::vector<pugi::xml_node> result;
    // Pre-order walk: the document order of the query ".//*".
    pugi::xml_node current = node.first_child();
    while (current && current != node) {
        if (current.type() == pugi::node_element) result.push_back(current);
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current != node && !current.next_sibling()) current = current.parent();
        if (current != node) current = current.next_sibling();
    }
    return result;
}

bool shallowEqual(const DOMElement& left, const DOMElement& right)
{
    return left.getName() == right.getName() && left.getAttributes() == right.getAttributes() &&
           left.getData() == right.getData();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

std::vector<DOMElement> matchesOf(const DOMElement& element, const std::string& query)
{
    DOMElementList list;
    element.findNodes(query, list);
    return std::vector<DOMElement>(list.begin(), list.end());
}

} // namespace

// ---------------------------------------------------------------- DOMElement

DOMElement::Impl& DOMElement::impl() noexcept { return *m_storage.as<Impl>(); }
const DOMElement::Impl& DOMElement::impl() const noexcept { return *m_storage.as<Impl>(); }

DOMElement::DOMElement()
{
    static_assert(sizeof(Impl) <= decltype(m_storage)::size, "inline storage too small");
    static_assert(alignof(Impl) <= decltype(m_storage)::alignment, "inline storage misaligned");
    new (m_storage.raw()) Impl();
}

DOMElement::DOMElement(const DOMElement& oOther) { new (m_storage.raw()) Impl(oOther.impl()); }

DOMElement& DOMElement::operator=(const DOMElement& oOther)
{
    impl() = oOther.impl();
    return *this;
}

DOMElement::~DOMElement() { impl().~Impl(); }

std::string DOMElement::getName() const { return impl().node.name(); }

bool DOMElement::setName(const std::string& strName) { return impl().node.set_name(strName.c_str()); }

std::string DOMElement::getData() const { return impl().node.child_value(); }

bool DOMElement::setData(const std::string& strData)
{
    pugi::xml_node node = impl().node;
    if (!node) return false;
    pugi::xml_node first = node.first_child();
    if (!first) first = node.append_child(pugi::node_pcdata);
    return first.set_value(strData.c_str());
}

std::string DOMElement::getAttribute(const std::string& strName, const std::string& strDefault) const
{
    const pugi::xml_attribute attribute = impl().node.attribute(strName.c_str());
    return attribute ? attribute.value() : strDefault;
}

DOMAttributes DOMElement::getAttributes() const
{
    DOMAttributes attributes;
    // A repeated name keeps its later value; the mapping reader relies on it.
    for (const pugi::xml_attribute& attribute : impl().node.attributes()) {
        attributes[attribute.name()] = attribute.value();
    }
    return attributes;
}

bool DOMElement::setAttribute(const std::string& strName, const std::string& strValue)
{
    pugi::xml_node node = impl().node;
    if (strName.empty() || !node) return false;
    pugi::xml_attribute attribute = node.attribute(strName.c_str());
    if (!attribute) attribute = node.append_attribute(strName.c_str());
    return attribute.set_value(strValue.c_str());
}

bool DOMElement::hasAttribute(const std::string& strName) const
{
    return static_cast<bool>(impl().node.attribute(strName.c_str()));
}

DOMElement DOMElement::createChild(const std::string& strName)
{
    return Access::make(impl().node.append_child(strName.c_str()), impl().dom);
}

DOMElement DOMElement::insertChild(const std::string& strName, const DOMElement& oExistingChild)
{
    const pugi::xml_node node = impl().node;
    const pugi::xml_node existing = oExistingChild.impl().node;
    if (!node || !existing || existing.parent() != node) return DOMElement();
    pugi::xml_node child = impl().node.insert_child_before(strName.c_str(), existing);
    return Access::make(child, impl().dom);
}

bool DOMElement::removeChild(const std::string& strName)
{
    return impl().node.remove_child(strName.c_str());
}

DOMElement DOMElement::getChild(const std::string& strName) const
{
    return Access::make(impl().node.child(strName.c_str()), impl().dom);
}

DOMElementList DOMElement::getChildren() const
{
    DOMElementList children;
    for (const pugi::xml_node& child : impl().node.children()) {
        children.push_back(Access::make(child, impl().dom));
    }
    return children;
}

DOMElement DOMElement::getParent() const { return Access::make(impl().node.parent(), impl().dom); }

std::string DOMElement::getPath() const { return impl().node.path('/'); }

DOM DOMElement::getDocument() const
{
    if (impl().dom == nullptr) return DOM();
    return DOM(*impl().dom);
}

bool DOMElement::findNode(const std::string& strQuery, DOMElement& oElement) const
{
    pugi::xpath_node match;
    try {
        // Also on the empty element: an invalid query must still be refused
        // without touching the out element.
        match = impl().node.select_node(strQuery.c_str());
    } catch (const pugi::xpath_exception&) {
        return false;
    }
    if (!match) {
        oElement = DOMElement();
        return false;
    }
    // An attribute match has no node; the out element then becomes empty.
    oElement.impl().node = match.node();
    return true;
}

bool DOMElement::findNodes(const std::string& strQuery, DOMElementList& lstElements) const
{
    lstElements.clear();
    if (!impl().node) return false;
    pugi::xpath_node_set matches;
    try {
        matches = impl().node.select_nodes(strQuery.c_str());
    } catch (const pugi::xpath_exception&) {
        return false;
    }
    if (matches.empty()) return false;
    matches.sort();
    for (const pugi::xpath_node& match : matches) {
        lstElements.push_back(Access::make(match.node(), nullptr));
    }
    return true;
}

bool DOMElement::isNull() const
{
    const pugi::xml_node node = impl().node;
    if (!node) return true;
    // A named node never equals the empty element, whose name is empty; the
    // usual handle is told apart without comparing attributes and descendants.
    if (node.name()[0] != '\0') return false;
    return *this == DOMElement();
}

bool operator==(const DOMElement& oLeft, const DOMElement& oRight)
{
    const pugi::xml_node left = Access::node(oLeft);
    const pugi::xml_node right = Access::node(oRight);
    if (left == right) return true;
    if (!shallowEqual(oLeft, oRight)) return false;
    const std::vector<pugi::xml_node> leftDescendants = elementDescendants(left);
    const std::vector<pugi::xml_node> rightDescendants = elementDescendants(right);
    if (leftDescendants.size() != rightDescendants.size()) return false;
    for (std::size_t i = 0; i < leftDescendants.size(); ++i) {
        if (!shallowEqual(Access::make(leftDescendants[i], nullptr),
                          Access::make(rightDescendants[i], nullptr))) {
            return false;
        }
    }
    return true;
}

bool operator!=(const DOMElement& oLeft, const DOMElement& oRight) { return !(oLeft == oRight); }

// ----------------------------------------------------------------------- DOM

DOM::Impl& DOM::impl() noexcept { return *m_storage.as<Impl>(); }
const DOM::Impl& DOM::impl() const noexcept { return *m_storage.as<Impl>(); }

DOM::DOM()
{
    static_assert(sizeof(Impl) <= decltype(m_storage)::size, "inline storage too small");
    static_assert(alignof(Impl) <= decltype(m_storage)::alignment, "inline storage misaligned");
    new (m_storage.raw()) Impl();
    reset();
}

DOM::DOM(const DOM& oOther)
{
    new (m_storage.raw()) Impl();
    // A direct tree copy: a text round trip would turn the unnamed root of a
    // reset document into a named one.
    impl().document.reset(oOther.impl().document);
}

DOM& DOM::operator=(const DOM& oOther)
{
    if (this != &oOther) {
        impl().document.reset(oOther.impl().document);
        // The document is replaced as by a successful parse.
        impl().lastError.clear();
    }
    return *this;
}

DOM::~DOM() { impl().~Impl(); }

bool DOM::load(const std::string& strFilePath)
{
    ParserBuffer content;
    const pugi::xml_parse_status status = readRegularFile(strFilePath, content);
    if (status != pugi::status_ok) {
        impl().lastError = statusText(status);
        return false;
    }
    // Parse aside first, as parse does; the document owns the buffer from
    // here on, also when parsing fails.
    pugi::xml_document parsed;
    const size_t size = content.size();
    const pugi::xml_parse_result result =
        parsed.load_buffer_inplace_own(content.release(), size, parseOptions, pugi::encoding_auto);
    return adoptParsed(parsed, result, impl().document, impl().lastError);
}

// A text handed over in memory is already UTF-8, whatever its declaration
// claims: guessing from the declaration would turn "ä" into "Ã¤".
bool DOM::fromString(const std::string& strXml)
{
    return parse(strXml.data(), strXml.size(), true);
}

bool DOM::parse(const char* pData, std::size_t nSize, bool bTextIsUtf8)
{
    // Parse aside first so that a failure leaves the document and every
    // handle into it as they were.
    pugi::xml_document parsed;
    const pugi::xml_parse_result result =
        parsed.load_buffer(pData, nSize, parseOptions,
                          bTextIsUtf8 ? pugi::encoding_utf8 : pugi::encoding_auto);
    return adoptParsed(parsed, result, impl().document, impl().lastError);
}



bool DOM::save(const std::string& strFilePath)
{
    std::string error;
    // Streamed into the temporary file: the same text as toString, without
    // holding a large document in memory twice.
    const auto write = [this](int fd) {
        auto writer = std::make_unique<FileWriter>(fd);
        impl().document.save(*writer, indentText, pugi::format_indent, pugi::encoding_auto);
        return writer->flush();
    };
    if (!filesystem::detail::saveFileSafely(strFilePath, write, error)) {
        impl().lastError = saveFailedText;
        impl().lastSaveReason = error;
        return false;
    }
    impl().lastSaveReason.clear();
    return true;
}

std::string DOM::toString() const
{
    std::string text;
    StringWriter writer(text);
    impl().document.save(writer, indentText, pugi::format_indent, pugi::encoding_auto);
    return text;
}

std::string DOM::getLastError() const { return impl().lastError; }

std::string DOM::getLastSaveReason() const { return impl().lastSaveReason; }

DOMElement DOM::getRoot() const { return Access::make(impl().document.first_child(), this); }

void DOM::reset()
{
    impl().document.reset();
    impl().document.append_child(pugi::node_element);
    impl().lastError.clear();
}

bool DOM::findNode(const std::string& strQuery, DOMElement& oElement) const
{
    return getRoot().findNode(strQuery, oElement);
}

bool DOM::findNodes(const std::string& strQuery, DOMElementList& lstElements) const
{
    return getRoot().findNodes(strQuery, lstElements);
}

bool operator==(const DOM& oLeft, const DOM& oRight) { return oLeft.getRoot() == oRight.getRoot(); }

bool operator!=(const DOM& oLeft, const DOM& oRight) { return !(oLeft == oRight); }

// ------------------------------------------------------------------- sorting

std::size_t sortNodes(const DOMElement& oElement, const std::string& strQuery,
                      const std::string& strAttribute, int nOrder)
{
    std::vector<DOMElement> matches = matchesOf(oElement, strQuery);
    if (matches.empty()) return 0;
    std::stable_sort(matches.begin(), matches.end(),
                     [&strAttribute](const DOMElement& left, const DOMElement& right) {
                         return left.getAttribute(strAttribute) < right.getAttribute(strAttribute);
                     });
    pugi::xml_node predecessor = Access::node(matches.front());
    pugi::xml_node parent = predecessor.parent();
    for (std::size_t i = 1; i < matches.size(); ++i) {
        const pugi::xml_node moved = Access::node(matches[i]);
        // A refused move leaves an empty predecessor, which refuses the rest.
        predecessor = nOrder == 0 ? parent.insert_move_after(moved, predecessor)
                                  : parent.insert_move_before(moved, predecessor);
    }
    return matches.size();
}

bool sortNodes(const DOMElement& oElement, const std::string& strQuery, int nOrder)
{
    std::vector<DOMElement> matches = matchesOf(oElement, strQuery);
    if (matches.empty()) return false;
    std::stable_sort(matches.begin(), matches.end(),
                     [](const DOMElement& left, const DOMElement& right) {
                         return left.getName() < right.getName();
                     });
    pugi::xml_node parent = Access::node(matches.front()).parent();
    for (const DOMElement& match : matches) {
        if (nOrder == 0) {
            parent.append_move(Access::node(match));
        } else {
            parent.prepend_move(Access::node(match));
        }
    }
    return true;
}

bool sortIndexedNodes(const DOMElement& oElement, const std::string& strQuery,
                      const std::string& strAttribute, int nOrder, std::size_t nCount)
{
    bool result = true;
    for (std::size_t i = 1; i <= nCount; ++i) {
        const std::string query = replaceAll(strQuery, "[*]", "[" + std::to_string(i) + "]");
        const bool matched = strAttribute.empty() ? sortNodes(oElement, query, nOrder)
                                                  : sortNodes(oElement, query, strAttribute, nOrder) != 0;
        if (!matched) result = false;
    }
    return result;
}

bool sortIndexedNodes(const DOMElement& oElement, const std::string& strQuery, int nOrder,
                      std::size_t nCount)
{
    return sortIndexedNodes(oElement, strQuery, std::string(), nOrder, nCount);
}

namespace {

/// The length in bytes of the character at nPos when XML can not carry it,
/// with its code point; 0 for a character it carries.
std::size_t characterXmlCannotCarryAt(const std::string& strText, std::size_t nPos, unsigned long& nCode)
{
    const auto nByte = static_cast<unsigned char>(strText[nPos]);
    if (nByte < 0x20 && nByte != '\t' && nByte != '\n' && nByte != '\r') {
        nCode = nByte;
        return 1;
    }
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    if (nByte == 0xEF && nPos + 2 < strText.size() && static_cast<unsigned char>(strText[nPos + 1]) == 0xBF) {
        const auto nLast = static_cast<unsigned char>(strText[nPos + 2]);
        if (nLast == 0xBE || nLast == 0xBF) {
            nCode = 0xFFFEUL + (nLast - 0xBEU);
            return 3;
        }
    }
    return 0;
}

} // namespace

bool isCarriedByXml(const std::string& strText)
{
    unsigned long nCode = 0;
    for (std::size_t nPos = 0; nPos < strText.size(); ++nPos) {
        if (characterXmlCannotCarryAt(strText, nPos, nCode) != 0) {
            return false;
        }
    }
    return true;
}

std::string markCharactersXmlCannotCarry(const std::string& strText)
{
    std::string strMarked;
    for (std::size_t nPos = 0; nPos < strText.size(); ++nPos) {
        unsigned long nCode = 0;
        const std::size_t nLength = characterXmlCannotCarryAt(strText, nPos, nCode);
        if (nLength == 0) {
            strMarked += strText[nPos];
            continue;
        }
        char aMark[16];
        std::snprintf(aMark, sizeof(aMark), "<U+%04lX>", nCode);
        strMarked += aMark;
        nPos += nLength - 1;
    }
    return strMarked;
}

// ---------------------------------------------------------------- views

namespace {

pugi::xml_node viewNode(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

pugi::xml_attribute viewAttribute(void* attribute)
{
    return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(attribute));
}

} // namespace

const char* DOMAttributeView::getName() const { return viewAttribute(m_attribute).name(); }

const char* DOMAttributeView::getValue() const { return viewAttribute(m_attribute).value(); }

DOMAttributeView DOMAttributeView::getNext() const
{
    return DOMAttributeView(viewAttribute(m_attribute).next_attribute().internal_object());
}

DOMNodeView::DOMNodeView(const DOMElement& oElement) : m_node(Access::node(oElement).internal_object()) {}

bool DOMNodeView::isElement() const { return viewNode(m_node).type() == pugi::node_element; }

const char* DOMNodeView::getName() const { return viewNode(m_node).name(); }

const char* DOMNodeView::getData() const { return viewNode(m_node).child_value(); }

DOMAttributeView DOMNodeView::getFirstAttribute() const
{
    return DOMAttributeView(viewNode(m_node).first_attribute().internal_object());
}

DOMNodeView DOMNodeView::getFirstChild() const { return DOMNodeView(viewNode(m_node).first_child().internal_object()); }

DOMNodeView DOMNodeView::getNextSibling() const
{
    return DOMNodeView(viewNode(m_node).next_sibling().internal_object());
}

DOMNodeView DOMNodeView::getParent() const { return DOMNodeView(viewNode(m_node).parent().internal_object()); }

DOMNodeView DOMNodeView::getChild(const char* pName) const
{
    return DOMNodeView(viewNode(m_node).child(pName).internal_object());
}

DOMElement DOMNodeView::toElement() const { return Access::make(viewNode(m_node), nullptr); }

} // namespace xml
} // namespace tessil
