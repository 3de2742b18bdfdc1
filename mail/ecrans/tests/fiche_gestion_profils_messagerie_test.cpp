// The mail profiles form offscreen over the test double of the server's
// profiles service: names typed on the creation row and on a profile, the
// settings frame saved into the profile left, deletions, and what the
// validation sends.
#include "mail/ecrans/fiche_gestion_profils_messagerie.h"

#include "mail/ecrans/frame_parametres_messagerie.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/services_serveur_administre_essai.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TServiceConfigurationSmtpEssai;

// Edits mail profiles in the form without showing it, then sends the changes to a recording
// service and compares the calls. Profil() gives each profile a host derived from its identifier,
// such as smtp.1.fr, so the settings frame tells which profile it holds. The edits stay in the
// form until EnvoyerModifications, and Methodes() turns the recorded calls into short texts. A
// last test covers the entry points when they get no service.
TypeProfilMessagerie Profil(const QString& identifiant, const QString& nom) {
  TypeProfilMessagerie p{identifiant, nom, ConfigSmtpParDefaut()};
  InitialiserValeursChiffrees(p.ConfigSmtp);
  p.ConfigSmtp.NomServeur = u"smtp.%1.fr"_qs.arg(identifiant);
  return p;
}

// Absent JSON keys read as empty strings, so one pattern fits each kind of call: a deletion gives
// "SupprimerProfil 2", a modification "ModifierProfil Lycée1", an addition just the name.
QStringList Methodes(const TServiceConfigurationSmtpEssai& service) {
  QStringList m;
  for (const QJsonObject& a : service.appels)
    m.append(a.value(u"methode"_qs).toString() + u' ' + a.value(u"profil"_qs).toObject().value(u"nom"_qs).toString() +
             a.value(u"identifiant"_qs).toString());
  return m;
}

TEST(FicheGestionProfilsMessagerie, EditionPuisValidation) {
  IPtr<TServiceConfigurationSmtpEssai> service(Creer<TServiceConfigurationSmtpEssai>());
  service->profils = {Profil(u"1"_qs, u"Lycée"_qs), Profil(u"2"_qs, u"Annexe"_qs)};
  TFicheGestionProfilsMessagerie fiche(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(fiche.windowTitle(), u"Gestion des profils d'envoi d'e-mails"_qs);
  fiche.Charger(service->RecupererListe());
  // Forgets the load, so the final comparison holds only what the validation sends.
  service->appels.clear();
  EXPECT_EQ(fiche.ListeProfils()->Vue().NombreLignes(), 2);
  // isVisibleTo() tells whether the frame would show if the form did; isVisible() would be false
  // here in both states.
  EXPECT_FALSE(fiche.Frame()->isVisibleTo(&fiche));

  // Lines in the order of names: Annexe, Lycée.
  fiche.Selectionner(1);
  ASSERT_TRUE(fiche.Frame()->isVisibleTo(&fiche));
  EXPECT_EQ(fiche.Frame()->EditSmtp()->text(), u"smtp.1.fr"_qs);
  fiche.Frame()->EditSmtp()->setText(u"smtp.lycee.fr"_qs);
  fiche.Selectionner(0);
  EXPECT_EQ(fiche.Frame()->EditSmtp()->text(), u"smtp.2.fr"_qs);
  fiche.Selectionner(1);
  EXPECT_EQ(fiche.Frame()->EditSmtp()->text(), u"smtp.lycee.fr"_qs);
  fiche.Selectionner(0);

  // A profile created, renamed and shown; one created then deleted.
  fiche.ValiderNom(-1, u"Collège"_qs);
  EXPECT_EQ(fiche.ListeProfils()->Vue().NombreLignes(), 3);
  EXPECT_EQ(fiche.NumeroSelectionne(), fiche.NumeroALaLigne(1));
  fiche.ValiderNom(1, u"Bâtiment C"_qs);
  fiche.ValiderNom(-1, u"Éphémère"_qs);
  fiche.SupprimerSelection();
  fiche.ValiderNom(-1, QString());
  // Éphémère came and went, and an empty name on the creation row adds no line.
  EXPECT_EQ(fiche.ListeProfils()->Vue().NombreLignes(), 3);
  EXPECT_FALSE(fiche.Frame()->isVisibleTo(&fiche));

  // Annexe deleted.
  fiche.Selectionner(0);
  fiche.SupprimerSelection();

  service->refus[u"AjouterProfil"_qs] = u"quota atteint"_qs;
  // The refusal is collected as text and does not undo the calls that went through.
  EXPECT_EQ(fiche.EnvoyerModifications(*service), QStringList{u"quota atteint"_qs});
  // Deletions go first, then modifications, then additions. The renamed profile is added once
  // under its last name, and Éphémère is not sent since the service had not known it.
  EXPECT_EQ(Methodes(*service).join(u" | "_qs).toStdString(),
            "SupprimerProfil 2 | ModifierProfil Lycée1 | AjouterProfil Bâtiment C");
  // Two at the start, less Annexe, and the refused addition is not stored.
  EXPECT_EQ(service->profils.size(), 1u);
  EXPECT_EQ(service->profils[0].ConfigSmtp.NomServeur, u"smtp.lycee.fr"_qs);
}

TEST(FicheGestionProfilsMessagerie, SansServiceRienNestMontre) {
  TFicheGestionProfilsMessagerie::GererProfilsMessagerie(nullptr, nullptr, nullptr, nullptr);
  IPtr<IFicheGestionProfilsMessagerie> fiche;
  InstallerFicheGestionProfilsMessagerie();
  // Stops here on failure, because the next line dereferences the pointer.
  ASSERT_TRUE(TSingletonDictionnaireExtensions::TryGetExtension(fiche));
  fiche->GererProfilsMessagerie(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace orvane
