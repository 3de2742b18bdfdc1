// The operations journal of the console (IAdminJournalEvenement): a journal
// of dated events with categories and a status, kept as XML files, which
// any component reaches through the interface registry to add an event or
// to read the journal back. The console's application object creates and
// registers it (TAdminServeurJournalEvenement, console/).
//
//   IPtr<IAdminJournalEvenement> journal;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(journal))
//     journal->AjouterEvenement({u"TRACE"_qs}, 2, texte);   // never raises
//   QString xml = journal->GetJournal({u"HIST"_qs}, 0);     // "" when nothing
//
// The decorator completes each new event and may change its message; the
// extractor gives the events that a descriptor selects. Main thread only.
#pragma once

#include "application/evenements/evenement_journal.h"
#include "contrats/journal_evenements_serveur_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/dom_xml.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurGenerationPDF, "Erreur lors de la génération PDF : ");

// Completes each event that the journal adds.
class IDecorateurJournalEvenement : public virtual IInterface {
 public:
  OV_INTERFACE(IDecorateurJournalEvenement, IInterface, "{5B7E3D1C-9A24-4F60-8C1B-2E7F94D06A35}")
  // Adds what it wants to the new "EVENT" element (before its categories).
  virtual void CompleterEvenement(const TNoeudDom& evenement) = 0;
  // May change the message text of the new event.
  virtual void ModifierMessage(QString& message) = 0;
};

// Gives the events of a journal file that a descriptor selects.
class IExtracteurJournalEvenement : public virtual IInterface {
 public:
  OV_INTERFACE(IExtracteurJournalEvenement, IInterface, "{C2A94F7E-36D1-4B85-A0E9-7D15B3C84F62}")
  // The XML text of the extraction from the journal file at that path.
  virtual QString ExtraireJournal(const QString& fichierJournal, const TypeTableauChampsDescripteur& descripteur) = 0;
};

class IAdminJournalEvenement : public virtual IInterface {
 public:
  OV_INTERFACE(IAdminJournalEvenement, IInterface, "{3C7B5E2A-81D4-4F96-A0E3-6B9D2F47C815}")
  // Adds an event; never raises (an event that could not be saved is
  // missing from the file).
  virtual void AjouterEvenement(const QStringList& categories, int32_t statut, const QString& message) = 0;
  // The same with the event object written into the event, its text as the message.
  virtual void AjouterEvenementObjet(const QStringList& categories, int32_t statut, IEvenementJournal* evenement) = 0;
  // Sets, or clears with nullptr.
  virtual void DefinirDecorateur(IDecorateurJournalEvenement* decorateur) = 0;
  virtual void DefinirExtracteur(IExtracteurJournalEvenement* extracteur) = 0;
  // The full path of the current file.
  virtual QString GetNomFichierJournal() = 0;
  // The XML text of the events of those categories (all without one) of
  // journal indiceJournal (0 the current file, k the k-th older file),
  // under "ROOT" with "JOURNALPRECEDENT" and "JOURNALSUIVANT"; empty when
  // there is no such journal or the query fails.
  virtual QString GetJournal(const QStringList& categories, int32_t indiceJournal) = 0;
  // The extractor's text for the current file; empty without an extractor.
  virtual QString GetExtractionJournal(const TypeTableauChampsDescripteur& descripteur) = 0;
  // The element that GetJournal writes; nil when nothing.
  virtual TNoeudDom GetNoeudJournal(const QStringList& categories, int32_t indiceJournal) = 0;
  // "<*", the value, "*>".
  virtual QString EncadrerMarqueur(const QString& valeur) = 0;
};

// What the printing subsystem does with a PDF generation error besides
// showing it: when the registry holds the operations journal, one event of
// the single category "TRACE", status 2, "Erreur lors de la génération PDF : "
// followed by the error's text.
void ErreurGenerationPDF(const QString& texteErreur);

}  // namespace orvane
