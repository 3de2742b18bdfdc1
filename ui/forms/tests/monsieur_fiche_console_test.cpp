// The information sheets read from a language module of the test's own: each
// shown in its box and answered with the closing button's result, never
// raising; their titles; the security documentation link.
#include "ui/forms/dialogues/monsieur_fiche_console.h"

#include "application/langues/changement_de_langue.h"
#include "foundation/base/exceptions.h"
#include "foundation/text/flux_texte.h"
#include "platform/systeme/module_ressources.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "application/identite/information_application_programme.h"
#include "testing/information_application_essai.h"
#include "ui/forms/dialogues/boites_message.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// Gives each test a resource module built in memory, whose sheets are well formed, incomplete,
// unreadable or empty.
class MonsieurFiche : public testing::Test {
 protected:
  void SetUp() override {
    auto module = std::make_shared<plateforme::TypeModuleRessources>();
    // Entries differ only in name and JSON; the resource type and number are the same for all.
    const auto fiche = [&](const char16_t* nom, const QByteArray& json) {
      module->Ressources.push_back({plateforme::kTypeHtml, 12, QString::fromUtf16(nom), json});
    };
    // Names no buttons, and the box is still expected to offer OvBFermer, answering 1.
    fiche(u"MFicheInformation",
          R"({"html":{"_T":23,"V":"<p>Une information</p>"},"titre":"Information utile","type":2,"width":300})");
    // Brings its own button set, from which the tests click Yes and No.
    fiche(
        u"MFicheConfirmation",
        R"({"html":{"_T":23,"V":"<p>Sûr ?</p>"},"titre":"Question","type":3,"width":300,"boutons":{"_T":18,"V":"10"}})");
    fiche(u"MFicheSansTitre", R"({"html":{"_T":23,"V":"<p>x</p>"},"type":4,"width":300})");
    // Has a title and a body but no type, which is enough for AfficherFiche to show nothing and
    // answer 0.
    fiche(u"MFicheSansGenre", R"({"html":{"_T":23,"V":"<p>x</p>"},"titre":"Sans genre"})");
    fiche(u"MFicheIllisible", "{pas du JSON");
    // The resource exists but holds no bytes, so its title is empty, where an absent sheet raises
    // EResNotFound.
    fiche(u"MFicheVide", "");
    AttacherModuleDeRessources(module);
  }
  // The attached module is shared state outside the fixture, so it is removed for the tests that
  // follow. A test may already have detached it.
  void TearDown() override { AttacherModuleDeRessources(nullptr); }

  // Built with the fixture, so before SetUp attaches the module. That works because sheets are
  // looked up at each call.
  const IPtr<IMonsieurFiche> fiches = Creer<TMonsieurFiche>();
};

// The sheet's box comes up; its closing button gives the result.
TEST_F(MonsieurFiche, AfficherRepondLeResultatDuBouton) {
  struct Cas {
    const char16_t* nom;
    TOvBDBouton bouton;
    // Written as plain numbers: 1 for the closing button, 6 for Yes and 7 for No.
    int32_t attendu;
  };
  for (const Cas& c : {Cas{u"MFicheInformation", OvBFermer, 1}, Cas{u"MFicheConfirmation", OvBYes, 6},
                       Cas{u"MFicheConfirmation", OvBNo, 7}, Cas{u"MFicheSansTitre", OvBFermer, 1}}) {
    const QString nom = QString::fromUtf16(c.nom);
    SCOPED_TRACE(nom.toStdString());
    // Copied while the box is open and compared afterwards, since the button goes away with its
    // box.
    QString legende;
    // Has to exist before AfficherFiche, which does not return until the box is closed.
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(d);
      ASSERT_TRUE(boite);
      TOvButton* bouton = boite->Bouton(c.bouton);
      ASSERT_TRUE(bouton);
      legende = bouton->text();
      bouton->click();
    });
    EXPECT_EQ(fiches->AfficherFiche(nom), c.attendu);
    EXPECT_TRUE(pilote.Execute());
    if (c.bouton == OvBFermer) {
      EXPECT_EQ(legende, u"&Fermer"_qs);
    }
  }
  // The help identifier is a sheet name.
  TPiloteDialogue aide([](QDialog* d) { dynamic_cast<TOvCustomBoiteDeDialogue*>(d)->Bouton(OvBFermer)->click(); });
  EXPECT_EQ(fiches->AfficherAide(u"MFicheInformation"_qs), 1);
  EXPECT_TRUE(aide.Execute());
  // No box stays behind.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TOvCustomBoiteDeDialogue*>(w), nullptr);
}

// Nothing to show answers 0 without raising and without a box.
TEST_F(MonsieurFiche, RienAAfficherRepondZero) {
  // Stands by to reject a box that should not appear, so that a wrong one cannot block the test.
  TPiloteDialogue jamais([](QDialog* d) { d->reject(); });
  for (const QString& nom :
       {QString(), u"MFicheAbsente"_qs, u"MFicheSansGenre"_qs, u"MFicheIllisible"_qs, u"MFicheVide"_qs})
    EXPECT_EQ(fiches->AfficherFiche(nom), 0) << nom.toStdString();
  // Lets pending events run first, so that a box opened through the event queue would still be
  // noticed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(jamais.Execute());
  // An empty name reads nothing: not even a missing module matters.
  AttacherModuleDeRessources(nullptr);
  EXPECT_EQ(fiches->AfficherFiche(QString()), 0);
  // The same sheet is shown when the module is attached; without it the answer is 0, not an
  // exception.
  EXPECT_EQ(fiches->AfficherFiche(u"MFicheInformation"_qs), 0);
}

// Reading a title is stricter than showing a sheet: missing, empty or unreadable content gives an
// empty title, but an absent resource raises, where AfficherFiche answers 0.
TEST_F(MonsieurFiche, Titres) {
  EXPECT_EQ(fiches->TitreFiche(u"MFicheInformation"_qs), u"Information utile"_qs);
  EXPECT_EQ(fiches->TitreAide(u"MFicheConfirmation"_qs), u"Question"_qs);
  EXPECT_EQ(fiches->TitreFiche(u"MFicheSansTitre"_qs), QString());
  EXPECT_EQ(fiches->TitreFiche(u"MFicheVide"_qs), QString());
  EXPECT_EQ(fiches->TitreFiche(u"MFicheIllisible"_qs), QString());
  // A missing sheet is its caller's error.
  EXPECT_THROW(fiches->TitreFiche(u"MFicheAbsente"_qs), EResNotFound);
  EXPECT_THROW(fiches->TitreAide(u"MFicheAbsente"_qs), EResNotFound);
}

// The link is the redirection page's address with the type parameter appended, whether or not a
// flag is given.
TEST(LienDocumentationSecurite, PageDuProduitSuivieDuType) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2024, 1});
  for (const QString& drapeau : {QString(), u"1"_qs}) {
    const QString lien = LienDocumentationSecurite(identite.get(), u"fr"_qs, drapeau);
    // The suffix begins with an ampersand, so it continues the query of the address and has to
    // stay last.
    EXPECT_EQ(lien, UrlRedirectionPage(identite.get(), u"comment-renforcer-securite"_qs, u"fr"_qs, drapeau) +
                        u"&type=LienDocProduit"_qs);
    EXPECT_TRUE(lien.contains(u"comment-renforcer-securite"_qs));
    EXPECT_TRUE(lien.endsWith(u"&type=LienDocProduit"_qs));
  }
}

}  // namespace
}  // namespace orvane
