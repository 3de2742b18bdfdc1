// The page "Journal des opérations" of an administered server: the server's
// own journal in the event journal frame, read through the journal service
// of its interlocutor of the page's kinds, with the box that switches the
// automatic sending of the server's error reports. Made by
// TInstanciateurJournalDesEvenements for the row "JOURNALADMIN".
//
//   InstallerEcranJournalDesEvenements();   // the product family's row
//
// The page follows the server's refresh for its whole life: the journal is
// reloaded and the box set again from the server. A journal that the
// server sends unreadable shows the error in the empty list. Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"
#include "foundation/base/textes_ressources.h"
#include "pages/source_journal_evenements_as.h"
#include "ui/controls/case_a_cocher.h"

#include <QStringList>

#include <cstdint>

namespace orvane {

class TGestionServeurAdministre;

OV_TEXTE_RESSOURCE(SEnvoyerRapportsErreursAuto, "Envoyer automatiquement les rapports d'erreurs du service à ORVANE");

class TFrameJournalDesEvenementsAS : public TFrameJournalDesEvenements {
 public:
  // Loads the first page of the categories (every event without one),
  // joins the server's refresh and sets the box from the server.
  TFrameJournalDesEvenementsAS(QWidget* owner, TGestionServeurAdministre* serveur, IInterface* identite1,
                               IInterface* identite2, int32_t masque, const QStringList& categories);
  // Leaves the server's refresh.
  ~TFrameJournalDesEvenementsAS() override;

  // Reloads the journal, then sets the box again from the server.
  void Actualiser() override;

  TOvCheckBox* CaseRapportErreur() const { return FCaseRapportErreur; }
  TSourceJournalEvenementsAS* Source() const { return FSource.get(); }
  int32_t Masque() const { return FMasque; }

 protected:
  // The base display; without a document, the source's error when it raised.
  void Afficher() override;

 private:
  // The box set from the server without its click.
  void LireRapportErreur();

  int32_t FMasque;
  TOvCheckBox* FCaseRapportErreur = nullptr;
  TGestionServeurAdministre* FServeur;
  IPtr<TSourceJournalEvenementsAS> FSource;
};

// The factory of the page; the product family gives the kinds 2.
class TInstanciateurJournalDesEvenements : public TInstanciateurFrameAS {
 public:
  TInstanciateurJournalDesEvenements(TGestionServeurAdministre* serveur, IInterface* identite1, IInterface* identite2,
                                     int32_t masque);

  // The categories shown by default: "HIST".
  virtual QStringList GetCategories();
  // The page; every category when exactly Shift and Ctrl are held.
  QWidget* CreerFrame(QWidget* proprietaire) override;

 private:
  IPtr<IInterface> FIdentite1;
  IPtr<IInterface> FIdentite2;
  int32_t FMasque;
};

// Fills the product-family models' row "JOURNALADMIN" with the factory.
void InstallerEcranJournalDesEvenements();

}  // namespace orvane
