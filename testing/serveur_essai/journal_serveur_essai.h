// The log of what the test server received: one entry per frame or
// message, with what routes it (the channel, its kind, its flags, its
// exchange number, its two ends) and its size, never its body nor any key.
// Kept in memory for the tests in the server's process (unless told
// otherwise) and, when a file is given, appended to it one JSON line per
// entry, flushed at once.
//
//   TJournalServeurEssai journal;
//   journal.Ouvrir(u"/tmp/journal.jsonl"_qs);    // false: errno
//   journal.Noter({canal, u"trame"_qs, 124});
//
// Main thread only.
#pragma once

#include "communication/canaux/point_dattache_canaux_communication.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::test {

struct TEntreeJournalServeurEssai {
  TCanal canal = CanalAucun;
  // The kind of an envelope, from its flags ("requete", "reponse",
  // "notification", "declaration", "retrait", "sonde", "routage",
  // "donnees-intermediaire", "signal-intermediaire", "message"); for bytes
  // that are no envelope of the protocol, "trame" (a frame of a byte
  // stream) or "message" (of a message transport).
  QString genre;
  uint32_t taille = 0;
  uint32_t autorisations = 0;
  int32_t numero = 0;
  QString origine;
  QString destination;

  // The entry as one JSON object on one line.
  QString EnJson() const;
  // The entry of a message received on the channel: its size and, when it
  // opens with the protocol's number, the flags and exchange number of the
  // envelope's clear header and the kind they give (nothing is deciphered).
  static TEntreeJournalServeurEssai DeMessage(TCanal canal, const QByteArray& message, uint32_t protocole,
                                              bool fluxOctets);
};

class TJournalServeurEssai {
 public:
  // Appends to the file from now on (created 0600 when missing).
  bool Ouvrir(const QString& chemin);
  // Whether entries are kept in memory (by default they are).
  void GarderEnMemoire(bool garder) { FEnMemoire = garder; }
  // Whether an entry noted goes anywhere: kept in memory or written.
  bool Actif() const { return FEnMemoire || FFichier; }
  void Noter(const TEntreeJournalServeurEssai& entree);
  const std::vector<TEntreeJournalServeurEssai>& Entrees() const { return FEntrees; }

 private:
  std::vector<TEntreeJournalServeurEssai> FEntrees;
  bool FEnMemoire = true;
  std::unique_ptr<QFile> FFichier;
};

}  // namespace orvane::test
