/*
 * Wraps pugixml so that callers see light Element handles and a Document that owns the nodes.
 * Parse or CreateRoot fills the tree, Elements walk and change it, and ToString writes it out. An
 * Element holds just a node pointer, so it and the string views it returns must not outlive the
 * Document's tree. An empty Element answers calls with empty results, so lookups can be chained
 * without checks. For small changes, Ordinal numbers an element in the tree and SetAttributeInText
 * finds the same one in text already written, sparing a full rewrite.
 */
#include "platform/base/xml.h"

#include <pugixml.hpp>

namespace ks::xml {
namespace {

pugi::xml_node Node(pugi::xml_node_struct* n) {
  return pugi::xml_node(n);
}

// Starts with n itself, so callers pass the first candidate. Text and other nodes are skipped; the
// result is null when no element is left.
pugi::xml_node FirstElement(pugi::xml_node n) {
  while (n && n.type() != pugi::node_element)
    n = n.next_sibling();
  return n;
}

// Cuts at the first colon: "a:item" becomes "item".
std::string_view StripPrefix(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

std::string_view Element::Name() const {
  return node_ ? Node(node_).name() : std::string_view{};
}

std::string_view Element::LocalName() const {
  return StripPrefix(Name());
}

std::optional<std::string_view> Element::Attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return std::string_view(a.value());
  return std::nullopt;
}

std::vector<std::string_view> Element::AttributeNames() const {
  std::vector<std::string_view> out;
  if (!node_) return out;
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute())
    out.emplace_back(a.name());
  return out;
}

Element Element::FirstChild() const {
  if (!node_) return {};
  return Element(FirstElement(Node(node_).first_child()).internal_object());
}

Element Element::NextSibling() const {
  if (!node_) return {};
  return Element(FirstElement(Node(node_).next_sibling()).internal_object());
}

Element Element::Child(std::string_view name) const {
  for (Element e = FirstChild(); e; e = e.NextSibling())
    if (e.Name() == name) return e;
  return {};
}

std::vector<Element> Element::Children() const {
  std::vector<Element> out;
  for (Element e = FirstChild(); e; e = e.NextSibling())
    out.push_back(e);
  return out;
}

// Counts text and CDATA nodes as well as elements: <a>hi<b/></a> has 2 child nodes, while Children
// returns 1.
size_t Element::ChildNodeCount() const {
  if (!node_) return 0;
  size_t n = 0;
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling())
    ++n;
  return n;
}

Element Element::Parent() const {
  if (!node_) return {};
  pugi::xml_node p = Node(node_).parent();
  // The root element's parent in pugixml is the document node, which is no element, so the climb
  // ends with an empty result.
  if (!p || p.type() != pugi::node_element) return {};
  return Element(p.internal_object());
}

Element Element::AppendChild(std::string_view name) {
  if (!node_) return {};
  // pugixml needs a terminated string and a string_view may lack the terminator, hence the copy.
  pugi::xml_node child = Node(node_).append_child(std::string(name).c_str());
  return Element(child.internal_object());
}

void Element::SetAttribute(std::string_view name, std::string_view value) {
  if (!node_) return;
  pugi::xml_node n = Node(node_);
  const std::string key(name);
  pugi::xml_attribute a = n.attribute(key.c_str());
  // A new attribute goes last, the same place SetAttributeInText puts it, so tree and text keep
  // the same order.
  if (!a) a = n.append_attribute(key.c_str());
  a.set_value(std::string(value).c_str());
}

// Counts elements in document order from 0, the order of their start tags: in
// <a><b><c/></b><d/></a>, a is 0, b 1, c 2 and d 3. An empty Element also gives 0, so callers must
// rule it out first.
size_t Element::Ordinal() const {
  size_t n = 0;
  if (!node_) return n;
  pugi::xml_node target = Node(node_);
  pugi::xml_node root = target.root();
  // Preorder over the element nodes, without recursion.
  for (pugi::xml_node e = root.first_child(); e;) {
    if (e.type() == pugi::node_element) {
      if (e == target) return n;
      ++n;
      if (pugi::xml_node c = e.first_child()) {
        e = c;
        continue;
      }
    }
    // With no child to enter, climb to the nearest node that has a next sibling. Climbing past the
    // document node gives null, which ends the walk.
    while (e && !e.next_sibling())
      e = e.parent();
    if (!e || e == root) break;
    e = e.next_sibling();
  }
  return n;
}

namespace {

// Characters an attribute value is written with as they are: anything else is escaped by the
// writer, and then the text is written whole.
bool PlainInAttribute(std::string_view value) {
  // The bytes must be unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative and
  // fail the control character test.
  for (unsigned char c : value)
    if (c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
  return true;
}

}  // namespace

// Edits one attribute in place and returns false, with text untouched, if it cannot. The text must
// be the written form of the same tree the ordinal came from, with no elements added or removed
// since, or another element is changed.
bool SetAttributeInText(std::string& text, size_t ordinal, std::string_view name,
                        std::string_view value) {
  if (!PlainInAttribute(value)) return false;
  // In written text every '<' starts a tag, except inside CDATA sections (comments,
  // declarations and processing instructions are dropped when a document is read). Start tags
  // are '<' and a name character.
  size_t pos = 0;
  size_t seen = 0;
  const size_t n = text.size();
  for (;;) {
    pos = text.find('<', pos);
    if (pos == std::string::npos || pos + 1 >= n) return false;
    const char next = text[pos + 1];
    if (next == '!') {
      // A CDATA section may hold '<' and '>' as plain characters, so it is skipped up to "]]>";
      // otherwise its content could be counted as tags.
      const size_t end =
          text.compare(pos, 9, "<![CDATA[") == 0 ? text.find("]]>", pos) : text.find('>', pos);
      if (end == std::string::npos) return false;
      pos = end + 1;
      continue;
    }
    if (next == '/' || next == '?') {
      ++pos;
      continue;
    }
    // Only start tags advance the count, so ordinal 0 stops at the root's tag.
    if (seen++ == ordinal) break;
    ++pos;
  }
  // The tag: '<' name, then ` attribute="value"` pairs (a value holds no '"'), then " />" or
  // ">".
  size_t i = pos + 1;
  while (i < n && text[i] != ' ' && text[i] != '>' && text[i] != '/')
    ++i;
  // Where a new attribute would go: after the name, then after each pair passed. Adding y="2" to
  // <a x="1" /> inserts at index 8, just behind the closing quote, giving <a x="1" y="2" />.
  size_t afterLast = i;
  while (i < n && text[i] == ' ') {
    const size_t nameStart = i + 1;
    size_t eq = nameStart;
    while (eq < n && text[eq] != '=' && text[eq] != ' ' && text[eq] != '/' && text[eq] != '>')
      ++eq;
    // Anything but `name="` here is the closing " />": the tag has no more attributes.
    if (eq + 1 >= n || text[eq] != '=' || text[eq + 1] != '"' || eq == nameStart) break;
    const size_t close = text.find('"', eq + 2);
    if (close == std::string::npos) return false;
    if (std::string_view(text).substr(nameStart, eq - nameStart) == name) {
      // Only the characters between the quotes are replaced, so the new value may be longer or
      // shorter.
      text.replace(eq + 2, close - (eq + 2), value);
      return true;
    }
    afterLast = close + 1;
    i = afterLast;
  }
  std::string added;
  added.reserve(name.size() + value.size() + 4);
  added.append(" ").append(name).append("=\"").append(value).append("\"");
  text.insert(afterLast, added);
  return true;
}

Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;
// Moving hands over the pointer while the pugixml document stays where it is, so existing Elements
// remain valid. The moved-from Document has no tree and must not be used until it is assigned
// again.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

ParseResult Document::Parse(std::string_view text) {
  pugi::xml_parse_result r =
      doc_->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  ParseResult out;
  if (r) {
    out.ok = true;
    return out;
  }
  // pugixml keeps what it parsed before an error; the reset makes a failed Parse leave an empty
  // document instead of half a tree.
  doc_->reset();
  out.message = r.description();
  out.offset = r.offset < 0 ? 0 : static_cast<size_t>(r.offset);
  return out;
}

Element Document::Root() const {
  return Element(doc_->document_element().internal_object());
}

Element Document::CreateRoot(std::string_view name) {
  // A document has one root element, so a second request gets an empty Element and changes
  // nothing.
  if (Root()) return {};
  return Element(doc_->append_child(std::string(name).c_str()).internal_object());
}

Element Document::FindFirst(std::string_view name) const {
  // The search is depth first and includes the root; names are compared whole, prefix included.
  pugi::xml_node found = doc_->find_node(
      [name](pugi::xml_node n) { return n.type() == pugi::node_element && name == n.name(); });
  return Element(found.internal_object());
}

namespace {

// Collects the written document straight into a string (no stream in between: the save file is
// written this way on every change).
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  // The writer delivers the document in pieces, so each call must append.
  void write(const void* data, size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

}  // namespace

std::string Document::ToString(bool indent) const {
  std::string text;
  StringWriter out(text);
  // Without indent the output has no added line breaks or blanks; with it, each level is indented
  // by two spaces.
  unsigned flags = pugi::format_no_declaration | (indent ? pugi::format_indent : pugi::format_raw);
  doc_->save(out, "  ", flags, pugi::encoding_utf8);
  return text;
}

}  // namespace ks::xml
