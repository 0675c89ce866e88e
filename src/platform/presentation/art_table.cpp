/*
 * Turns the art tables into one map from sprite name to picture source and tint. Each row checks
 * its own fields as it is read, parsing turns the rows into prefixed source strings, and loading
 * merges the files while refusing a sprite listed in both. Whether the named sprites and SVG files
 * exist is a separate pass that loading does not make; the content check registered at the end
 * runs it after a successful load. The first problem found stops the work and travels back in
 * `error`.
 */
#include "platform/presentation/art_table.h"

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/core/content_table.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/presentation/art_source.h"
#include "platform/presentation/presentation_content.h"

namespace ks {

namespace {

// One row as written. The three picture fields are optional so that a field left out differs from
// an empty one, which the count in Fields relies on.
struct ArtEntry {
  std::string sprite;
  std::optional<std::string> emoji;
  std::optional<std::string> shape;
  std::optional<std::string> svg;
  Color tint = Color::White();

  void Fields(FieldVisitor& v) {
    v.Required("sprite", sprite);
    v("emoji", emoji);
    v("shape", shape);
    v("svg", svg);
    v("tint", tint);
    // The rules below judge freshly read values, so they are skipped when the visitor is not
    // reading or a field has already failed.
    if (!v.reading() || !v.ok()) return;
    if (sprite.empty()) return v.FailField("sprite", "must name a sprite");
    // Each has_value() adds 0 or 1. With none given the error lands on 'emoji'; with emoji and svg
    // the sum is 2 and 'svg' is blamed; with emoji and shape, 'shape' is.
    const int given = emoji.has_value() + shape.has_value() + svg.has_value();
    if (given != 1)
      return v.FailField(given == 0 ? "emoji"
                         : svg      ? "svg"
                                    : "shape",
                         "give exactly one of 'emoji', 'shape' or 'svg'");
    if (svg) {
      if (!art_source::IsSvg(*svg)) v.FailField("svg", "'" + *svg + "' is not an .svg file");
    } else if (emoji) {
      if (std::string bad; !art_source::CheckEmoji(*emoji, bad)) v.FailField("emoji", bad);
    } else {
      // Exactly one field is set and it is neither svg nor emoji, so `shape` holds a value here.
      // The parsed shape is dropped: only the verdict counts, and the table keeps the text.
      std::string error;
      if (!art_source::ParseShape(*shape, &error)) v.FailField("shape", error);
    }
  }
};

}  // namespace

std::optional<ArtTable> ParseArtTable(const std::string& text, const std::string& fileName,
                                      std::string& error) {
  std::vector<ArtEntry> entries;
  auto fields = [&entries](FieldVisitor& v) {
    v.Required("art", entries, EntryNames{"sprite", "sprite"});
  };
  if (!content_table::Parse(text, fileName, fields, error)) return std::nullopt;
  ArtTable table;
  for (ArtEntry& e : entries) {
    // Without this test the assignment below would silently replace the first look with the
    // second.
    if (table.count(e.sprite)) {
      error = content_table::Error(fileName, "sprite '" + e.sprite + "': given twice");
      return std::nullopt;
    }
    // The prefix keeps the kind in the one string: emoji "1FA99" becomes "emoji:1FA99", shape
    // "circle" becomes "shape:circle". An svg path stays bare, and CheckArtFiles later picks it
    // out with IsSvg.
    table[e.sprite] = {e.svg     ? *e.svg
                       : e.emoji ? "emoji:" + *e.emoji
                                 : "shape:" + *e.shape,
                       e.tint};
  }
  return table;
}

namespace {
// Each file of the table, parsed on its own, in order; false with `error` at the first bad one.
template <class Each>
bool ForEachArtFile(const std::string& contentDir, std::string& error, Each each) {
  for (const char* file : kArtTableFiles) {
    const std::string path = files::Join(contentDir, file);
    if (!files::Exists(path)) continue;  // an absent file is an empty table
    auto text = files::ReadAll(path);
    if (!text) {
      error = content_table::Error(path, "cannot be read");
      return false;
    }
    auto part = ParseArtTable(*text, path, error);
    // Nothing is added to `error` here, so a callback that returns false must have filled it
    // itself.
    if (!part || !each(file, path, *part)) return false;
  }
  return true;
}
}  // namespace

std::optional<ArtTable> LoadArtTable(const std::string& contentDir, std::string& error) {
  ArtTable table;
  // Sprite name to the file that listed it first, kept only so the error can name both files.
  std::map<std::string, std::string, std::less<>> fileOf;
  bool ok = ForEachArtFile(
      contentDir, error, [&](const char* file, const std::string& path, ArtTable& part) {
        for (auto& [name, look] : part) {
          // ParseArtTable has already refused repeats within one file, so a hit here comes from an
          // earlier file.
          if (auto it = fileOf.find(name); it != fileOf.end()) {
            error = content_table::Error(
                path, "sprite '" + name + "': field 'sprite': also listed in " + it->second);
            return false;
          }
          fileOf.emplace(name, file);
          table.emplace(name, look);
        }
        return true;
      });
  if (!ok) return std::nullopt;
  return table;
}

bool CheckArtTable(const ArtTable& table, const PresentationContent& content,
                   const std::string& fileName, std::string& error) {
  for (auto& [sprite, look] : table)
    if (!content.FindSprite(sprite))
      return Fail(error, content_table::Error(fileName, "sprite '" + sprite +
                                                            "': field 'sprite': no such sprite in "
                                                            "the sprite tables"));
  return true;
}

// Stops at the first bad file, in the order of sprite names, as the table is a sorted map.
bool CheckArtFiles(const ArtTable& table, const std::string& contentDir,
                   const std::string& fileName, std::string& error) {
  // Each file is read once, however many sprites share it.
  std::map<std::string, std::string, std::less<>> checked;  // file -> problem ("" when good)
  for (auto& [sprite, look] : table) {
    // Emoji and shape sources have no file behind them; their text was checked when the row was
    // read.
    if (!art_source::IsSvg(look.source)) continue;
    auto it = checked.find(look.source);
    if (it == checked.end()) {
      std::string why;
      // The returned size is not needed: `why` stays empty for a good file, and that is what gets
      // remembered.
      art_source::CheckSvgFile(contentDir, look.source, why);
      it = checked.emplace(look.source, why).first;
    }
    if (!it->second.empty())
      return Fail(error, content_table::Error(
                             fileName, "sprite '" + sprite + "': field 'svg': " + it->second));
  }
  return true;
}

namespace {
// `kitchen-shift --check-content` reads art.json field by field, and against the sprite table.
[[maybe_unused]] const bool kChecked = [] {
  // Runs during static initialisation; the bool exists only to give the registration something to
  // initialise.
  ContentCheckers::Add(
      "presentation.art",
      [](const std::string& dir, std::string& error) {
        auto sprites = PresentationContent::Load(dir, error);
        if (!sprites) return false;  // the table's own error, as the presentation check says
        // The merged table is thrown away. This call is here for the clash between files, which
        // the per-file pass below cannot see; that pass reads the files again so each error names
        // the file holding the entry.
        if (!LoadArtTable(dir, error)) return false;
        return ForEachArtFile(dir, error,
                              [&](const char*, const std::string& path, ArtTable& part) {
                                // The sprite names come first: && skips the SVG files when a name
                                // is unknown.
                                return CheckArtTable(part, *sprites, path, error) &&
                                       CheckArtFiles(part, dir, path, error);
                              });
      },
      ContentCheckers::Stage::Tables);
  return true;
}();
}  // namespace

}  // namespace ks
