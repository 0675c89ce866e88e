// The XML document wrapper: parse errors, walking, building and writing.
#include "platform/base/xml.h"

#include <gtest/gtest.h>

namespace {

using ks::xml::Document;
using ks::xml::Element;

TEST(XmlDocument, ParseErrorsGiveMessageAndOffset) {
  Document doc;
  auto r = doc.Parse("<root><a></b></root>");
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(r.offset, 11u);
  EXPECT_FALSE(doc.Root());
  EXPECT_FALSE(doc.Parse(""));
  EXPECT_FALSE(doc.Parse("just text"));
  EXPECT_TRUE(doc.Parse("<?xml version=\"1.0\"?><root/>"));
  EXPECT_EQ(doc.Root().Name(), "root");
}

TEST(XmlDocument, WalksElementsAndAttributes) {
  Document doc;
  ASSERT_TRUE(
      doc.Parse(R"(<root>text<!-- note --><a id="1" v=""/><x:b id="2"/><a id="3"/></root>)"));
  Element root = doc.Root();
  EXPECT_EQ(root.ChildNodeCount(), 4u);  // the text node counts; comments are not kept
  std::vector<std::string_view> names;
  for (Element e = root.FirstChild(); e; e = e.NextSibling())
    names.push_back(e.Name());
  EXPECT_EQ(names, (std::vector<std::string_view>{"a", "x:b", "a"}));
  EXPECT_EQ(root.Children()[1].LocalName(), "b");
  Element a = root.Child("a");
  EXPECT_EQ(a.Attribute("id"), "1");
  EXPECT_EQ(a.Attribute("v"), "");  // present and empty
  EXPECT_EQ(a.Attribute("w"), std::nullopt);
  EXPECT_EQ(a.Parent(), root);
  EXPECT_FALSE(root.Parent());
  // Empty handles are harmless.
  Element none = root.Child("zzz");
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.FirstChild());
  EXPECT_EQ(none.Attribute("id"), std::nullopt);
  none.SetAttribute("a", "b");
  EXPECT_FALSE(none.AppendChild("c"));
}

TEST(XmlDocument, FindFirstIsInDocumentOrder) {
  Document doc;
  ASSERT_TRUE(doc.Parse(R"(<root><p><q n="deep"/></p><q n="shallow"/></root>)"));
  EXPECT_EQ(doc.FindFirst("q").Attribute("n"), "deep");
  EXPECT_EQ(doc.FindFirst("root"), doc.Root());
  EXPECT_FALSE(doc.FindFirst("r"));
}

TEST(XmlDocument, BuildsAndWritesBack) {
  Document doc;
  Element root = doc.CreateRoot("root");
  EXPECT_FALSE(doc.CreateRoot("second"));
  Element item = root.AppendChild("Item");
  item.SetAttribute("id", "1");
  item.SetAttribute("name", "Salt & \"Pepper\" <Mill>");
  item.SetAttribute("id", "2");  // changes in place, keeps the order
  EXPECT_EQ(item.AttributeNames(), (std::vector<std::string_view>{"id", "name"}));
  const std::string text = doc.ToString();
  EXPECT_EQ(text.find("<?xml"), std::string::npos);
  EXPECT_NE(text.find("\n  <Item"), std::string::npos);  // indented

  Document back;
  ASSERT_TRUE(back.Parse(text));
  EXPECT_EQ(back.Root().Child("Item").Attribute("name"), "Salt & \"Pepper\" <Mill>");
  EXPECT_EQ(back.ToString(), text);
  EXPECT_EQ(doc.ToString(false),
            "<root><Item id=\"2\" name=\"Salt &amp; &quot;Pepper&quot; &lt;Mill>\"/></root>");
}

}  // namespace

// A change made in the written text must give exactly the text the changed document writes.
TEST(XmlDocument, SetAttributeInTextMatchesWritingTheDocumentAgain) {
  const std::string source =
      R"(<root><![CDATA[<Fake a="1"/>]]><Stats><Gems value="3"/><Energy value="5"></Energy>)"
      R"(<Note>a &lt; b</Note></Stats><Store id="1" x="y"><Item id="2" a="1" ab="2"/></Store>)"
      R"(<Empty/></root>)";
  struct Case {
    const char* element;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"Gems", "value", "12"},                   // a shorter value
      {"Gems", "value", "01/05/2026 13:04:09"},  // a longer one, blanks and colons
      {"Energy", "value", ""},                   // emptied
      {"Item", "ab", "7"},                       // not the attribute whose name it begins
      {"Item", "b", "7"},                        // missing: added at the end
      {"Empty", "value", "1"},                   // added to an element without attributes
      {"Store", "value", "1"},                   // added to an element with children
      {"root", "v", "True"},
  };
  for (const Case& c : cases) {
    Document doc;
    ASSERT_TRUE(doc.Parse(source));
    std::string text = doc.ToString();
    Element e = doc.FindFirst(c.element);
    ASSERT_TRUE(e) << c.element;
    EXPECT_TRUE(ks::xml::SetAttributeInText(text, e.Ordinal(), c.name, c.value)) << c.element;
    e.SetAttribute(c.name, c.value);
    EXPECT_EQ(text, doc.ToString()) << c.element << " " << c.name;
  }
  // What the writer would escape, and elements that are not there, are left to it.
  Document doc;
  ASSERT_TRUE(doc.Parse(source));
  const std::string text = doc.ToString();
  for (const char* value : {"a&b", "<", "\"", "line\nbreak"}) {
    std::string copy = text;
    EXPECT_FALSE(ks::xml::SetAttributeInText(copy, 1, "value", value)) << value;
    EXPECT_EQ(copy, text);
  }
  std::string copy = text;
  EXPECT_FALSE(ks::xml::SetAttributeInText(copy, 99, "value", "1"));
  EXPECT_EQ(copy, text);
}

TEST(XmlDocument, OrdinalCountsElementsInDocumentOrder) {
  Document doc;
  ASSERT_TRUE(doc.Parse("<root>t<a><b/><c/></a><!-- x --><d/></root>"));
  EXPECT_EQ(doc.Root().Ordinal(), 0u);
  EXPECT_EQ(doc.FindFirst("a").Ordinal(), 1u);
  EXPECT_EQ(doc.FindFirst("c").Ordinal(), 3u);
  EXPECT_EQ(doc.FindFirst("d").Ordinal(), 4u);
}
