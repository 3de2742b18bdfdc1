// A sheet service for tests: records the help sheets it was asked to show and
// titles each "Titre de <identifier>".
//
//   const IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
//   ... fiches->Montrees ...
#pragma once

#include "application/messages/monsieur_fiche.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

namespace orvane::test {

class TFichesEssai : public TObjetInterfacable, public IMonsieurFiche {
 public:
  TFichesEssai() : TObjetInterfacable(true) {}
  int32_t AfficherFiche(const QString& nom) override { return AfficherAide(nom); }
  QString TitreFiche(const QString& nom) override { return TitreAide(nom); }
  int32_t AfficherAide(const QString& identifiant) override {
    Montrees.append(identifiant);
    return 1;
  }
  QString TitreAide(const QString& identifiant) override { return QStringLiteral("Titre de ") + identifiant; }
  QStringList Montrees;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IMonsieurFiche>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
