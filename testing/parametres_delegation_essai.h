// What the delegation tests and the fuzz target share: a parameter class of
// no protocol of its own (its protocol is set through SetProtocole),
// declared under its wire name with the common instantiator, and a spaces
// accessor over a fixed list of names (ordinal = rank in the list; an
// unknown name raises).
//
//   TParametresDelegationEssai::DeclarerMetaInfoClasse();
//   IPtr<IParametresDelegationAuthentification> p = Creer<TParametresDelegationEssai>(true, accesseur);
#pragma once

#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/exceptions.h"

#include <QStringList>

namespace orvane::test::delegation {

class TParametresDelegationEssai : public TParametresDelegationAuthentification {
  OV_CLASSE_PARAMETRES_DELEGATION(TParametresDelegationEssai, TParametresDelegationAuthentification,
                                  "TPARAMETRESDELEGATIONESSAI")
  TParametresDelegationEssai(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur)
      : TParametresDelegationAuthentification(liberationAuto, TypeDelegationAuthentification::daCAS, accesseur) {}

  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) {
    AjouterInstanciateur<TInstanciateurParametresDelegationAuthentification>(metaInfo);
  }
};

class TAccesseurEspacesEssai : public TObjetInterfacable, public IAccesseurEspacesModesDeLogin {
 public:
  explicit TAccesseurEspacesEssai(const QStringList& noms) : TObjetInterfacable(true), FNoms(noms) {}

  QString GetNomEspace(TypeOrdinalEspace ordinal) override { return FNoms.value(ordinal); }
  TypeOrdinalEspace GetOrdinalEspace(const QString& nom) override {
    const qsizetype i = FNoms.indexOf(nom);
    if (nom.isEmpty() || i < 0) throw Exception(u"Espace inconnu : "_qs + nom);
    return static_cast<TypeOrdinalEspace>(i);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAccesseurEspacesModesDeLogin>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList FNoms;
};

}  // namespace orvane::test::delegation
