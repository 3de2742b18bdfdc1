#include "application/config_admin_windows.h"

#include "foundation/base/erreurs_systeme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <vector>

namespace orvane {
namespace {

TEST(ConfigAdminWindows, DroitsDuDossierEtAvisDeConsultation) {
  const QString consultation = SAdministrateurPourModifierConsultation.Charger();
  struct Cas {
    const char* nom;
    bool administrateur;
    bool avecDossier;
    int32_t code;
    TypeAffichagesConfigAdminWindows affichages;
    bool droitsDemandes;
    std::optional<TypeMessageDiffere> message;  // %1 stands for the folder
  };
  const std::vector<Cas> cas = {
      {"administrateur", true, true, 0, 0, true,
       TypeMessageDiffere{u"Les droits sur le dossier \"%1\" ont été modifiés avec succès"_qs, kMessageSimple}},
      {"succes avant avis", true, true, 0, kAffichagesTous, true,
       TypeMessageDiffere{u"Les droits sur le dossier \"%1\" ont été modifiés avec succès"_qs, kMessageSimple}},
      {"echec", true, true, EACCES, Affichage(cawServices), true,
       TypeMessageDiffere{u"Échec de la modification des droits sur le dossier \"%1\" (0x0000000D) : "_qs +
                              TexteSysteme(EACCES),
                          kMessageInformation}},
      {"sans dossier", true, false, 0, kAffichagesTous, false, std::nullopt},
      {"utilisateur", false, true, 0, Affichage(cawServices), false, TypeMessageDiffere{consultation, kMessageSimple}},
      {"utilisateur sans onglet", false, true, 0, 0, false, std::nullopt},
  };
  for (const Cas& c : cas) {
    QTemporaryDir racine;
    const QString dossier = racine.path() + u"/a/b"_qs;
    QStringList demandes;
    TConfigAdminWindows config(c.administrateur, [&](const QString& d) {
      demandes.append(d);
      return c.code;
    });
    TypeParamConfigAdminWindows p;
    p.Affichages = c.affichages;
    if (c.avecDossier) p.DossierConfig = dossier;
    EXPECT_EQ(config.AppliquerParametres(p), c.affichages != 0) << c.nom;
    EXPECT_EQ(demandes, c.droitsDemandes ? QStringList{dossier} : QStringList{}) << c.nom;
    EXPECT_EQ(QFileInfo(dossier).isDir(), c.droitsDemandes) << c.nom;
    std::optional<TypeMessageDiffere> attendu = c.message;
    if (attendu && attendu->Texte.contains(u"%1"_qs)) attendu->Texte = attendu->Texte.arg(dossier);
    const std::optional<TypeMessageDiffere> recu = config.PrendreMessageDiffere();
    EXPECT_EQ(recu, attendu) << c.nom << " : " << (recu ? recu->Texte.toStdString() : "(aucun)");
    EXPECT_FALSE(config.PrendreMessageDiffere()) << c.nom;
  }
}

TEST(ConfigAdminWindows, LePremierMessageDiffereGagne) {
  TConfigAdminWindows config(true, [](const QString&) { return 0; });
  config.DiffererMessage(u"premier"_qs, kMessageInformation);
  config.DiffererMessage(u"second"_qs, kMessageSimple);
  EXPECT_EQ(config.PrendreMessageDiffere(), (TypeMessageDiffere{u"premier"_qs, kMessageInformation}));
  config.DiffererMessage(u"apres"_qs, kMessageSimple);
  EXPECT_EQ(config.PrendreMessageDiffere(), (TypeMessageDiffere{u"apres"_qs, kMessageSimple}));
}

}  // namespace
}  // namespace orvane
