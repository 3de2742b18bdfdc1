// The log of what the test server received: one entry per frame or
// message, with what routes it (the channel, its kind, its flags, its
// exchange number, its two ends) and its size, never its body nor any key.
// Kept in memory for the tests and, when a file is given, appended to it
// one JSON line per entry, flushed at once.
//
//   TJournalServeurEssai journal;
//   journal.Ouvrir(u"/tmp/journal.jsonl"_qs);    // false: errno
//   journal.Noter({canal, u"trame"_qs, 124});
//
// Main thread only.
#pragma once

#include "communication/point_dattache_canaux_communication.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::test {

struct TEntreeJournalServeurEssai {
  TCanal canal = CanalAucun;
  // "trame" (a frame of a byte stream), "message" (of a message transport),
  // or the kind of an envelope once it is read.
  QString genre;
  uint32_t taille = 0;
  uint32_t autorisations = 0;
  int32_t numero = 0;
  QString origine;
  QString destination;

  // The entry as one JSON object on one line.
  QString EnJson() const;
};

class TJournalServeurEssai {
 public:
  // Appends to the file from now on (created 0600 when missing).
  bool Ouvrir(const QString& chemin);
  void Noter(const TEntreeJournalServeurEssai& entree);
  const std::vector<TEntreeJournalServeurEssai>& Entrees() const { return FEntrees; }

 private:
  std::vector<TEntreeJournalServeurEssai> FEntrees;
  std::unique_ptr<QFile> FFichier;
};

}  // namespace orvane::test
