// TEventLogger: entries of the program in the system log (the event log
// stand-in, platform/systeme/journal_systeme.h), under a source named after the
// program file and the version year ("Console 2024"). The application
// frame writes the program's own events through it; each entry carries its
// type, category and event identifier as structured fields and the text as
// its message.
//
//   TEventLogger journal(cheminProgramme, u"2024"_qs);
//   journal.EcrireMessageErreur(u"Base inaccessible"_qs, 12, 0);
//
// The source is opened at the first entry and tried again at the next one
// when that failed; nothing raises. One thread at a time.
#pragma once

#include "foundation/base/objet.h"
#include "platform/systeme/journal_systeme.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TEventLogger : public TObject {
 public:
  // The source: the file name of nomExecutable without folder and
  // extension, a blank, then millesime.
  // The source is opened at the first entry and closed with the object.
  TEventLogger(const QString& nomExecutable, const QString& millesime);

  // One entry of the type (1 error, 2 warning, 4 information, 8 audit
  // success, 16 audit failure), category and identifier.
  void LogMessage(const QString& message, uint16_t typeEvenement, uint32_t identifiantMessage, uint16_t categorie);
  void EcrireMessageErreur(const QString& message, uint32_t identifiantMessage, uint16_t categorie);
  void EcrireMessageAvertissement(const QString& message, uint32_t identifiantMessage, uint16_t categorie);
  void EcrireMessageInformation(const QString& message, uint32_t identifiantMessage, uint16_t categorie);
  void EcrireMessageSuccesSecurite(const QString& message, uint32_t identifiantMessage, uint16_t categorie);
  void EcrireMessageEchecSecurite(const QString& message, uint32_t identifiantMessage, uint16_t categorie);

  const QString& NomSource() const { return FNomSource; }

 private:
  plateforme::TypeSourceJournal FHandleMessage;
  QString FNomSource;
};

}  // namespace orvane
