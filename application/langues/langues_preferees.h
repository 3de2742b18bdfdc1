// The preferred UI languages of the process and of each thread, on which the
// choice of a text's language rests. The program holds both lists itself:
// the process list set at start-up (each language followed by its neutral
// form goes in front of every thread's list), and each thread's own list.
// The user's default language (LC_ALL, LC_MESSAGES, LANG) and its neutral
// form close every list.
//
//   DefinirLanguesPrefereesProcessus({0x0409});
//   LanguesPrefereesThread();   // {0x0409, 0x0009, then the thread's, then the user's}
//
// Thread-safe: the process list is guarded, the thread lists are per thread.
#pragma once

#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane {

using TypeLangues = std::vector<uint16_t>;

// The kept process pairs, the thread's own languages, then the user's default
// and its neutral form, each identifier once, in that order: the calling
// thread's kept list, valid until the thread's next call, made again when
// the thread's or the process's languages are set (the user's locale
// variables are read then).
const TypeLangues& LanguesPrefereesThread();
// The calling thread's own languages, without fall-back.
TypeLangues LanguesDuThread();
// LanguesPrefereesThread as language names ("fr-FR"); names ICU does not know are left out.
QStringList LanguesInterfacePrefereesThread();
// Sets the calling thread's own languages (empty: none).
void DefinirLanguesPrefereesThread(const TypeLangues& langues);
// Sets the process's languages (empty: none) and the calling thread's.
void DefinirLanguesPrefereesProcessus(const TypeLangues& langues);
// The process's languages as set.
TypeLangues LanguesPrefereesProcessus();

}  // namespace orvane
