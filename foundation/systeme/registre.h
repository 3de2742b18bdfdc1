// TRegistre: text values of the registry stand-in (platform/dossiers/registre_sqlite.h)
// under the machine's or the current user's hive. A failure is reported by
// a flag and an English message instead of an exception: the skinned forms
// keep window positions with it, the support mail the customer's identity,
// the diagnostics read machine values.
//
//   TRegistre registre;
//   const QString nom = registre.LireUserClef(u"Software\\Orvane\\InfoCourrierAssistance"_qs, u"Nom"_qs);
//   if (registre.WasError()) ... registre.ErrorMessage()
//
// A key path, a value name or a value longer than 16,384 characters is
// refused like a failure of the store, and a value whose data (UTF-16 with
// its terminating zero) exceeds 16,383 bytes reads as missing. An object
// holds no open key between calls; it is used by one thread at a time.
#pragma once

#include "foundation/base/objet.h"

#include <QString>

namespace orvane {

class TRegistre : public TObject {
 public:
  TRegistre() = default;

  // The value under the machine's hive; empty on failure.
  QString LireClef(const QString& chemin, const QString& cle);
  // The value under the current user's hive; empty on failure.
  QString LireUserClef(const QString& chemin, const QString& cle);
  // Writes the value as text under the current user's hive, creating the
  // key and its missing parents.
  void EcrireUserClef(const QString& chemin, const QString& cle, const QString& valeur);

  // True when the last operation failed.
  bool WasError() const { return fWasError; }
  // The message of the last failure; a later success does not clear it.
  const QString& ErrorMessage() const { return fErrorMessage; }

 private:
  QString Lire(bool machine, const QString& chemin, const QString& cle);
  void Echouer(const QString& message);

  bool fWasError = false;
  QString fErrorMessage;
};

}  // namespace orvane
