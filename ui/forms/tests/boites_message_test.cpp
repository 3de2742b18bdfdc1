#include "ui/forms/boites_message.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/forms/gestion_message_simple_skin.h"
#include "ui/forms/panel_titre.h"
#include "ui/html/visionneuse_html.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

using test::TPiloteDialogue;

// Whether the document shows the word in bold, and its plain text.
bool MotEnGras(QTextDocument* document, const QString& mot) {
  const QTextCursor trouve = document->find(mot);
  if (trouve.isNull()) return false;
  QTextCursor c(document);
  c.setPosition(trouve.selectionStart() + 1);
  return c.charFormat().fontWeight() >= QFont::Bold;
}

TEST(BoitesMessage, HtmlMisEnPageEtTexteOrdinaireEchappe) {
  struct Cas {
    const char* nom;
    uint8_t options;
    QString texteVu;
    bool gras;
  };
  const std::vector<Cas> cas = {
      {"HTML", kOptionMessageHTML, u"Un mot important\nsuite"_qs, true},
      {"texte", 0, u"Un mot <b>important</b><br>suite"_qs, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> boite(TGestionMessageSimpleSkin::CreerBoite(
        u"Un mot <b>important</b><br>suite"_qs, u"Titre"_qs, tmsInformation, kBoutonMessageOk, c.options, false));
    EXPECT_EQ(boite->Visionneuse()->document()->toPlainText().replace(QChar::LineSeparator, u'\n'), c.texteVu);
    EXPECT_EQ(MotEnGras(boite->Visionneuse()->document(), u"important"_qs), c.gras);
    EXPECT_EQ(boite->LigneTitre()->text(), u"Titre"_qs);
    // Information: only its close button; at least 450 x 80 of content.
    EXPECT_TRUE(boite->Bouton(OvBFermer));
    EXPECT_FALSE(boite->Bouton(OvBOK));
    EXPECT_GE(boite->Contenu()->width(), 450);
    EXPECT_GE(boite->Contenu()->height(), 80);
  }
}

TEST(BoitesMessage, LaBarreDeTitreDeChaqueGenre) {
  const QString application = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  struct Cas {
    const char* nom;
    TypeMessageSimple type;
    QString caption;
    QColor couleur;
  };
  const Cas cas[] = {
      {"information", tmsInformation, u"Information - "_qs + application, QColor(0x1B9465)},
      {"confirmation", tmsConfirmation, u"Confirmation - "_qs + application, QColor(0xE55555)},
      {"générale", tmsFiche, u"Titre"_qs, QColor(0x8855A3)},
  };
  for (const Cas& c : cas) {
    std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> boite(
        TGestionMessageSimpleSkin::CreerBoite(u"Texte"_qs, u"Titre"_qs, c.type, kBoutonMessageOk, 0, false));
    ASSERT_TRUE(boite->PanelTitre()) << c.nom;
    EXPECT_EQ(boite->PanelTitre()->Caption(), c.caption) << c.nom;
    EXPECT_EQ(boite->PanelTitre()->palette().color(QPalette::Window), c.couleur) << c.nom;
  }
}

TEST(BoitesMessage, LaBoiteAvecDelaiSeFermeSeuleEtRepondZero) {
  std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> boite(TGestionMessageSimpleSkin::CreerBoite(
      u"Publiée"_qs, QString(), tmsMessage, kBoutonMessageOk, 0, true));
  EXPECT_EQ(boite->GetDelai(), 0);
  boite->SetDelai(200);
  EXPECT_EQ(boite->GetDelai(), 200);
  QElapsedTimer chrono;
  chrono.start();
  EXPECT_EQ(boite->Afficher(true), 0);
  EXPECT_GE(chrono.elapsed(), 150);
  EXPECT_EQ(boite->BoutonClique(), OvBAucun);
}

TEST(BoitesMessage, UnClicAvantLeDelaiDonneLeResultatDuBouton) {
  std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> boite(TGestionMessageSimpleSkin::CreerBoite(
      u"Continuer ?"_qs, u"Q"_qs, tmsConfirmation, kBoutonMessageOui | kBoutonMessageNon, 0, true));
  boite->SetDelai(60000);
  QPushButton* non = boite->Bouton(OvBNo);
  ASSERT_TRUE(non);
  TPiloteDialogue pilote([non](QDialog*) { non->click(); });
  EXPECT_EQ(boite->Afficher(true), kResultatNon);
  EXPECT_TRUE(pilote.Execute());
}

TEST(BoitesMessage, BoutonsDesBitsDuMessage) {
  struct Cas {
    uint16_t bits;
    TOvBDBoutons attendu;
  };
  const std::vector<Cas> cas = {
      {3, BD(OvBYes) | BD(OvBNo)},
      {12, BD(OvBCancel) | BD(OvBOK)},
      {8, BD(OvBFermer)},
      {4, BD(OvBCancel)},
      {1u << 5 | 1u << 8 | 1u << 15, 0},
      {1u << 4 | 1u << 6 | 1u << 7, BD(OvBRetry) | BD(OvBYesToAll) | BD(OvBNoToAll)},
  };
  for (const Cas& c : cas) EXPECT_EQ(BoutonsDialogueDeMessage(c.bits), c.attendu) << c.bits;
}

TEST(BoitesMessage, SansEcranLeServiceRepondAussitot) {
  const IPtr<IGestionMessageSimple> service = Creer<TGestionMessageSimpleSkin>(1);
  EXPECT_EQ(service->Parametre(), 1);
  EXPECT_EQ(service->MessageSimple(true, u"?"_qs, QString(), tmsConfirmation, 3, nullptr, false, true, 0, 0),
            kResultatOui);
  EXPECT_EQ(service->MessageSimple(false, u"!"_qs, QString(), tmsMessage, 8, nullptr, false, true, 0, 0), kResultatOk);
  EXPECT_EQ(service->MessageAvecDelai(u"!"_qs, QString(), 10, tmsFiche, 8, true, 1, 0), kResultatOk);
}

TEST(BoitesMessage, LargeurAjusteeLigneParLigne) {
  const QFont police;
  const QFontMetrics m(police);
  const QString longue(80, u'm');
  EXPECT_EQ(LargeurAjusteeMessage(u"a"_qs, QString(), police), 300);
  EXPECT_EQ(LargeurAjusteeMessage(u"a\r\n"_qs + longue + u"\rb"_qs, QString(), police),
            m.horizontalAdvance(longue) + 30);
}

}  // namespace
}  // namespace orvane
