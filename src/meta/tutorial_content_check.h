#pragma once
// The content check of the scenes' tutorials ("meta.tutorials"): every designer reference of a
// part is there and of the right kind (the spot it highlights, an interface element exactly when
// the part says so; the objects it shows and hides; the targets of its method calls), every
// sequence waits for an action the game reports (or only for time), and a sequence marked for
// completion names its preference.
#include <string>

namespace ks {

/// Whether the tutorial managers of the scenes and templates of `contentDir` are sound; else
/// false with the first problem in `error`, naming the file, the object, the sequence, the part
/// and the field.
bool CheckTutorialContent(const std::string& contentDir, std::string& error);
void RegisterTutorialContentChecks();

}  // namespace ks
