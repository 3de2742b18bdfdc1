// A fixed application identity for the tests of the libraries beneath the
// application frame: a name, a version and a country, the other operations
// answering neutral values.
//
//   IPtr<IInformationApplication> identite =
//       Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3});
#pragma once

#include "foundation/services_application/information_application.h"

namespace orvane::test {

// Answers application identity queries from values held in the object, so a test knows each reply
// in advance. The constructor's name, version and country come back unchanged, with the one name
// serving as product text, both titles and name. Genre and installation state are the only answers
// that can change later, through two setters that are not overrides, so a test keeps a pointer to
// this class to reach them.
class TInformationApplicationTemoin : public TObjetInterfacable, public IInformationApplication {
 public:
  TInformationApplicationTemoin(QString nom, TypeVersion version, TypePaysDistribution pays = FRANCE)
      : TObjetInterfacable(true), nom_(std::move(nom)), version_(std::move(version)), pays_(pays) {}

  TypeVersion Version() override { return version_; }
  QString TexteProduit() override { return nom_; }
  QString Titre() override { return nom_; }
  QString TitreComplet() override { return nom_; }
  QString Nom() override { return nom_; }
  QString DossierGenre() override { return QString(); }
  TypePaysDistribution Pays() override { return pays_; }
  QString LibelleVersion() override { return QString(); }
  TypeProduitOrvane Produit() override { return POV_NONASSIGNE; }
  TypePlateforme Plateforme() override { return win64; }
  TypeGenreApplicationOrvane Genre() override { return genre_; }
  bool InstallationIncorrecte() override { return installationIncorrecte_; }
  TypeEnvironnementDeploiement GetEnvironnement() override { return EDP_Production; }
  // The value is dropped: GetEnvironnement still answers EDP_Production afterwards, and
  // EnvironnementDefini still answers false.
  void SetEnvironnement(TypeEnvironnementDeploiement) override {}
  QString TexteVersion(int32_t, uint32_t) override { return QString(); }
  QString TexteVersionDe(const TypeVersion&, int32_t, uint32_t) override { return QString(); }
  QString TexteVersionProduit(const TypeVersion&, int32_t, uint32_t, TypeProduitOrvane,
                              TypeGenreApplicationOrvane) override {
    return QString();
  }
  int32_t AnneeDecalee(TypeProduitOrvane, uint32_t numero, int32_t decalage) override {
    // Plain addition whatever the product: number 12 with offset 2 gives 14, and a negative offset
    // goes back.
    return static_cast<int32_t>(numero) + decalage;
  }
  int32_t AnneeVersion(uint32_t numero) override { return static_cast<int32_t>(numero); }
  // Formats the unsigned number itself, so it matches AnneeVersion only up to 2147483647; beyond
  // that the cast there turns negative.
  QString TexteAnneeVersion(uint32_t numero) override { return QString::number(numero); }
  bool EnvironnementDefini() override { return false; }

  // GAI_Indefini and a correct installation unless set.
  void SetGenre(TypeGenreApplicationOrvane genre) { genre_ = genre; }
  void SetInstallationIncorrecte(bool incorrecte) { installationIncorrecte_ = incorrecte; }

 protected:
  // Tries this class's own interface first and asks the base only when that fails, so identifiers
  // the base knows still resolve.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInformationApplication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString nom_;
  TypeVersion version_;
  TypePaysDistribution pays_;
  TypeGenreApplicationOrvane genre_ = GAI_Indefini;
  bool installationIncorrecte_ = false;
};

}  // namespace orvane::test
