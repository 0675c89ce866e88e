#pragma once
// Every write of the save file while a SaveWrites lives, as the file stood right after it: for
// tests that an operation changing several values reaches the file in one write. A kill right
// after any write leaves the file as that write left it, so EveryKillLeavesBeforeOrAfter() is
// the kill test at every write of an operation: each of its writes must leave the file as it
// was before the operation or as the operation finally leaves it, never a state between.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/save_store.h"
#include "platform/base/files.h"
#include "platform/base/xml.h"

namespace ks::test {

class SaveWrites {
 public:
  SaveWrites()
      : before_(
            files::ReadAll(SaveStore::PathForDocumentsFile(SaveStore::saveFileName)).value_or("")) {
    files::SetWriteObserver([this](const std::string& path) {
      if (path == SaveStore::PathForDocumentsFile(SaveStore::saveFileName))
        texts_.push_back(files::ReadAll(path).value_or(""));
    });
  }
  ~SaveWrites() { files::SetWriteObserver(nullptr); }
  SaveWrites(const SaveWrites&) = delete;
  SaveWrites& operator=(const SaveWrites&) = delete;

  size_t count() const { return texts_.size(); }
  /// The save file as it stood when this SaveWrites began.
  const std::string& before() const { return before_; }

  /// Each write left the file as it was before or as the last write left it.
  ::testing::AssertionResult EveryKillLeavesBeforeOrAfter() const {
    for (size_t n = 0; n < texts_.size(); ++n)
      if (texts_[n] != before_ && texts_[n] != texts_.back())
        return ::testing::AssertionFailure()
               << "a kill after write " << n + 1 << " of " << texts_.size()
               << " leaves a state that is neither before nor after";
    return ::testing::AssertionSuccess();
  }

  /// `attribute` of the first `tag` child (with this "id" when id is not 0) of the first
  /// `parent` element, in the file as write `n` left it; "<none>" when there is no such thing.
  std::string Attr(size_t n, std::string_view parent, std::string_view tag,
                   std::string_view attribute, int id = 0) const {
    if (n >= texts_.size()) return "<no write>";
    xml::Document doc;
    if (!doc.Parse(texts_[n])) return "<not xml>";
    for (xml::Element e = doc.FindFirst(parent).FirstChild(); e; e = e.NextSibling()) {
      if (e.Name() != tag) continue;
      if (id != 0 && e.Attribute("id") != std::to_string(id)) continue;
      return std::string(e.Attribute(attribute).value_or("<none>"));
    }
    return "<none>";
  }
  std::string Stat(size_t n, std::string_view tag) const {
    return Attr(n, "UserStats", tag, "value");
  }

 private:
  std::string before_;
  std::vector<std::string> texts_;
};

}  // namespace ks::test
