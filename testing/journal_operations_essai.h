// A stand-in of the operations journal that keeps the events it is given
// in memory, for the tests of what registers or feeds the journal.
//
//   IPtr<test::TJournalOperationsEssai> journal = Creer<test::TJournalOperationsEssai>();
//   ErreurGenerationPDF(u"disque plein"_qs);   // with the journal registered
//   journal->Evenements[0].Message;
//
// Main thread only.
#pragma once

#include "application/evenements/admin_journal_evenement.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvane::test {

class TJournalOperationsEssai : public TObjetInterfacable, public IAdminJournalEvenement {
 public:
  struct Evenement {
    QStringList Categories;
    int32_t Statut = 0;
    QString Message;
  };

  TJournalOperationsEssai() : TObjetInterfacable(true) {}

  void AjouterEvenement(const QStringList& categories, int32_t statut, const QString& message) override {
    Evenements.push_back({categories, statut, message});
  }
  void AjouterEvenementObjet(const QStringList& categories, int32_t statut, IEvenementJournal* evenement) override {
    Evenements.push_back({categories, statut, evenement ? evenement->TexteEvenement() : QString()});
  }
  void DefinirDecorateur(IDecorateurJournalEvenement*) override {}
  void DefinirExtracteur(IExtracteurJournalEvenement*) override {}
  QString GetNomFichierJournal() override { return QString(); }
  QString GetJournal(const QStringList&, int32_t) override { return QString(); }
  QString GetExtractionJournal(const TypeTableauChampsDescripteur&) override { return QString(); }
  TNoeudDom GetNoeudJournal(const QStringList&, int32_t) override { return TNoeudDom(); }
  QString EncadrerMarqueur(const QString& valeur) override { return valeur; }

  std::vector<Evenement> Evenements;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAdminJournalEvenement>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
