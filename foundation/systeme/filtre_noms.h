// Name filters of folder listings: "*" stands for any run of characters,
// "?" for one character, and "*.*" for every entry (names without a dot
// included, as Windows has it). Local names compare with
// regard to case.
//
//   CorrespondAuFiltre(u"notes.txt", u"*.txt")   // true
#pragma once

#include <QStringView>

namespace orvane {

bool CorrespondAuFiltre(QStringView nom, QStringView filtre);

}  // namespace orvane
