#include "application/droit_ecriture_dossier.h"

#include "application/message_simple.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

namespace orvane {
namespace {

const QString kQuestion =
    u"Vous devez avoir les droits en écriture sur le dossier \"/donnees/Orvane/\" pour continuer.\r\n"
    "Voulez-vous corriger les droits sur ce dossier en tant qu'administrateur ?"_qs;

// A folder that refuses writing until the configuration mode has run (when
// it corrects), and a user who answers as told.
struct TScenario {
  bool ecritureAccordee = false;
  bool configurationCorrige = false;
  int32_t reponse = kResultatOui;

  QStringList Journal;

  TVerificationDroitEcriture Verification() {
    TVerificationDroitEcriture v;
    v.DonnerDroits = [this](const QString& d) {
      Journal.append(u"droits "_qs + d);
      return 0;
    };
    v.PeutEcrire = [this](const QString&) {
      Journal.append(u"test"_qs);
      return ecritureAccordee;
    };
    v.Demander = [this](const QString& question) {
      Journal.append(question == kQuestion ? u"question"_qs : u"autre question : "_qs + question);
      return reponse;
    };
    v.LancerConfiguration = [this](const TypeParamConfigAdminWindows& p) {
      Journal.append(u"configuration "_qs + p.Titre + u' ' + p.DossierConfig);
      if (configurationCorrige) ecritureAccordee = true;
    };
    return v;
  }
};

TEST(DroitEcritureDossier, LaCorrectionEstProposeePuisLeTestRefait) {
  struct Cas {
    const char* nom;
    bool accordee;
    bool corrige;
    int32_t reponse;
    QStringList journal;
    bool refuse;
  };
  const QString droits = u"droits /donnees/Orvane/"_qs;
  const QString configuration = u"configuration Attribution des droits /donnees/Orvane/"_qs;
  const std::vector<Cas> cas = {
      {"accordée: aucune question", true, false, kResultatOui, {droits, u"test"_qs}, false},
      {"oui, et la configuration corrige", false, true, kResultatOui,
       {droits, u"test"_qs, u"question"_qs, configuration, u"test"_qs}, false},
      {"oui, mais toujours refusée", false, false, kResultatOui,
       {droits, u"test"_qs, u"question"_qs, configuration, u"test"_qs}, true},
      {"non", false, true, kResultatNon, {droits, u"test"_qs, u"question"_qs}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TScenario s;
    s.ecritureAccordee = c.accordee;
    s.configurationCorrige = c.corrige;
    s.reponse = c.reponse;
    std::optional<QString> erreur;
    try {
      s.Verification().Verifier(u"/donnees/Orvane/"_qs);
    } catch (const Exception& e) {
      erreur = e.Message();
    }
    EXPECT_EQ(s.Journal, c.journal);
    EXPECT_EQ(erreur.has_value(), c.refuse);
    EXPECT_EQ(erreur.value_or(QString()), c.refuse ? u"Droits insuffisants"_qs : QString());
  }
}

TEST(DroitEcritureDossier, LeSystemeSurUnDossierAccessibleNeDemandeRien) {
  test::TRacinesTemporaires racines;
  TDictionnaireExtensions dictionnaire;
  const IPtr<test::TMessagesEnregistres> messages = Creer<test::TMessagesEnregistres>();
  dictionnaire.AjouterExtension(IPileGestionMessageSimple::IID,
                                IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages.get())));
  const QString dossier = racines.SousDossier(u"machine/Orvane"_qs);
  EXPECT_NO_THROW(TVerificationDroitEcriture::Systeme(&dictionnaire).Verifier(dossier));
  EXPECT_TRUE(messages->Messages.isEmpty());
}

TEST(DroitEcritureDossier, SansLanceurLaConfigurationNeFaitRien) {
  TypeParamConfigAdminWindows p;
  p.Titre = u"Attribution des droits"_qs;
  EXPECT_FALSE(LancerConfigAdminWindows(p));
  std::optional<QString> recu;
  const TLanceurConfigAdminWindows avant =
      InstallerLanceurConfigAdminWindows([&](const TypeParamConfigAdminWindows& q) { recu = q.Titre; });
  EXPECT_FALSE(avant);
  EXPECT_TRUE(LancerConfigAdminWindows(p));
  EXPECT_EQ(recu, p.Titre);
  InstallerLanceurConfigAdminWindows(nullptr);
}

}  // namespace
}  // namespace orvane
