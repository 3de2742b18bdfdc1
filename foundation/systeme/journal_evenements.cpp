/*
 * Writes typed entries to the system log under a source name worked out once in the constructor.
 * The five typed methods differ only in the event type they pass to LogMessage, which opens the
 * source when needed and writes the entry.
 */
#include "foundation/systeme/journal_evenements.h"

#include "platform/systeme/journal_systeme.h"

#include <algorithm>

namespace orvane {

TEventLogger::TEventLogger(const QString& nomExecutable, const QString& millesime) {
  // The program's path may come in either form.
  QString nom = nomExecutable.mid(std::max(nomExecutable.lastIndexOf(u'/'), nomExecutable.lastIndexOf(u'\\')) + 1);
  // Only the last extension goes: "C:\Outils\Console.v2.exe" with "2024" gives "Console.v2 2024".
  // A name without a separator is kept whole, since lastIndexOf then gives -1 and the cut starts
  // at 0.
  const qsizetype point = nom.lastIndexOf(u'.');
  if (point >= 0) nom.truncate(point);
  FNomSource = nom + u' ' + millesime;
}

void TEventLogger::LogMessage(const QString& message, uint16_t typeEvenement, uint32_t identifiantMessage,
                              uint16_t categorie) {
  // The handle stays empty after a failed opening, so the next entry tries again; the present one
  // is dropped without a word to the caller.
  if (!FHandleMessage) FHandleMessage.Reinitialiser(plateforme::OuvrirSourceJournal(FNomSource));
  if (!FHandleMessage) return;
  plateforme::EcrireEntreeJournal(FHandleMessage.Get(), typeEvenement, categorie, identifiantMessage, message);
}

void TEventLogger::EcrireMessageErreur(const QString& message, uint32_t identifiantMessage, uint16_t categorie) {
  LogMessage(message, plateforme::kEvenementErreur, identifiantMessage, categorie);
}

void TEventLogger::EcrireMessageAvertissement(const QString& message, uint32_t identifiantMessage, uint16_t categorie) {
  LogMessage(message, plateforme::kEvenementAvertissement, identifiantMessage, categorie);
}

void TEventLogger::EcrireMessageInformation(const QString& message, uint32_t identifiantMessage, uint16_t categorie) {
  LogMessage(message, plateforme::kEvenementInformation, identifiantMessage, categorie);
}

// The two audit methods take the same path as the others, so their entries share the source and
// its opening.
void TEventLogger::EcrireMessageSuccesSecurite(const QString& message, uint32_t identifiantMessage,
                                               uint16_t categorie) {
  LogMessage(message, plateforme::kEvenementSuccesAudit, identifiantMessage, categorie);
}

void TEventLogger::EcrireMessageEchecSecurite(const QString& message, uint32_t identifiantMessage, uint16_t categorie) {
  LogMessage(message, plateforme::kEvenementEchecAudit, identifiantMessage, categorie);
}

}  // namespace orvane
