#pragma once
// A small XML document: parse text (with an error message and offset on failure), walk elements,
// build and change them, and write the document back as text. Game code uses this and never the
// XML library behind it.
//
//   ks::xml::Document doc;
//   if (auto r = doc.Parse(text); !r) log::Error("{} at {}", r.message, r.offset);
//   for (xml::Element e = doc.Root().FirstChild(); e; e = e.NextSibling()) ...
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace ks::xml {

/// The outcome of Parse: ok, or a message and the byte offset where the text went wrong.
struct ParseResult {
  bool ok = false;
  std::string message;
  size_t offset = 0;
  explicit operator bool() const { return ok; }
};

/// A handle to one element of a Document. Empty handles (tested as false) are returned where
/// there is no such element; every call on an empty handle is harmless and returns empty values.
/// A handle is valid only while its document lives.
class Element {
 public:
  Element() = default;

  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const Element& other) const { return node_ == other.node_; }

  /// The tag, as written (with any prefix).
  std::string_view Name() const;
  /// The tag without a namespace prefix ("x:Store" gives "Store").
  std::string_view LocalName() const;

  /// The attribute's text, or nullopt when the element has no such attribute.
  std::optional<std::string_view> Attribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }
  /// Attribute names in document order.
  std::vector<std::string_view> AttributeNames() const;

  /// First child element, next sibling element (text and comments are skipped).
  Element FirstChild() const;
  Element NextSibling() const;
  /// First child element with this tag.
  Element Child(std::string_view name) const;
  /// Child elements in document order.
  std::vector<Element> Children() const;
  /// Every child node the document keeps (elements, text, comments, ...).
  size_t ChildNodeCount() const;
  /// The parent element (empty at the root).
  Element Parent() const;

  /// Appends a child element and returns it.
  Element AppendChild(std::string_view name);
  /// Sets the attribute, adding it at the end when missing.
  void SetAttribute(std::string_view name, std::string_view value);
  /// The element's place among all elements of its document in document order (the document
  /// element is 0).
  size_t Ordinal() const;

 private:
  friend class Document;
  explicit Element(pugi::xml_node_struct* node) : node_(node) {}
  pugi::xml_node_struct* node_ = nullptr;
};

/// Changes `text`, the indented ToString() of a document, as SetAttribute(name, value) on its
/// element number `ordinal` (Element::Ordinal) changes that ToString(): the attribute's value
/// replaced, or the attribute added at the end when missing; nothing else of the text is
/// touched, so the change costs no more than the attribute. Returns false and leaves the text
/// as it was when it cannot do that exactly (a value that needs escaping, no such element):
/// then write the document again instead.
bool SetAttributeInText(std::string& text, size_t ordinal, std::string_view name,
                        std::string_view value);

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  /// Replaces the content with the parsed text. A failed parse leaves the document empty.
  ParseResult Parse(std::string_view text);

  /// The document element (the one top-level element), or empty.
  Element Root() const;
  /// Adds the top-level element of an empty document; empty if there is one already.
  Element CreateRoot(std::string_view name);
  /// The first element anywhere in the document, in document order, with this tag.
  Element FindFirst(std::string_view name) const;

  /// The document as text: indented with two blanks per level, or on one line.
  std::string ToString(bool indent = true) const;

 private:
  std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace ks::xml
