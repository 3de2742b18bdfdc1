// The legal notices: the credits table, the rows a selector selects, the
// sentence above them, the layout, the labels and their links, the window
// shown and closed.
#include "assistance/ecrans/mentions_legales.h"

#include "application/skin/couleur.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "testing/processus_essai.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// A left click released over the label, as the user makes it.
void Cliquer(QWidget* libelle) {
  const QPointF point(1, 1);
  QMouseEvent relache(QEvent::MouseButtonRelease, point, libelle->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(libelle, &relache);
}

QStringList Noms(const TFicheMentionsLegales& fiche) {
  QStringList noms;
  for (const TypeCredit& c : fiche.Credits()) noms << c.StrLabel;
  return noms;
}

TEST(MentionsLegales, TableDesCredits) {
  const auto& table = CreditsMentionsLegales();
  EXPECT_EQ(QString::fromUtf16(table[0].Nom), u"Chromium Embedded Framework"_qs);
  EXPECT_EQ(QString::fromUtf16(table[1].Licence), u"(GNU Lesser General Public License, version 2.1)"_qs);
  EXPECT_EQ(QString::fromUtf16(table[8].Nom), u"QR Code is registered trademark of"_qs);
  EXPECT_EQ(QString::fromUtf16(table[8].Licence), u"DENSO WAVE INCORPORATED."_qs);
  EXPECT_EQ(QString::fromUtf16(table[14].Licence), u"(SIL Openfontlicense1.1)"_qs);
  EXPECT_EQ(QString::fromUtf16(table[23].Licence), u"(MIT Licence)"_qs);
  EXPECT_EQ(QString::fromUtf16(table[24].Nom), u"sheetjs"_qs);
  // Every row but the trademark has a page for its name; every row one for its licence.
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(QString::fromUtf16(table[i].PageNom).isEmpty(), i == 8) << i;
    EXPECT_TRUE(QString::fromUtf16(table[i].PageLicence).startsWith(u"https://"_qs)) << i;
  }
}

TEST(MentionsLegales, MasqueSelonSelecteur) {
  const uint64_t tout = 0x3FFFFFE;  // bits 1 to 25
  // ICU's bit 3, the QR Code trademark's bit 9, and bits 26 to 40 for the linked libraries.
  const uint64_t cetteVersion = 0x8 | 0x200 | (uint64_t{0x7FFF} << 26);
  const struct {
    int32_t selecteur;
    uint64_t masque;
  } cas[] = {{0, tout}, {1, 0x7E}, {2, tout}, {3, tout}, {4, cetteVersion}, {5, 0}, {-1, 0}, {1000, 0}};
  for (const auto& c : cas) EXPECT_EQ(MasqueMentionsLegales(c.selecteur), c.masque) << c.selecteur;
}

// What this build holds: ICU, the QR Code trademark (it draws QR codes), then
// the libraries it links, each with a page and a licence; none of the
// maker's web components.
TEST(MentionsLegales, CetteVersion) {
  TFicheMentionsLegales fiche;
  fiche.Remplir(kModeMentionsLegalesCetteVersion, u"Console"_qs);
  EXPECT_EQ(Noms(fiche), (QStringList{u"ICU"_qs, u"QR Code is registered trademark of"_qs,
                                      u"Qt 6 (Core, Gui, Widgets, Svg, Print Support)"_qs, u"OpenSSL 3"_qs,
                                      u"libxml2"_qs, u"libcurl"_qs, u"Hunspell"_qs, u"Duktape"_qs, u"qpdf"_qs,
                                      u"CUPS (libcups)"_qs, u"zlib"_qs, u"SQLite"_qs, u"libidn2"_qs,
                                      u"JSON for Modern C++"_qs, u"libglvnd"_qs, u"libqrencode"_qs, u"libpsl"_qs}));
  for (const TypeCredit& c : fiche.Credits()) {
    if (c.StrLabel.startsWith(u"QR Code"_qs)) continue;
    EXPECT_TRUE(c.StrLabelLien.startsWith(u"https://"_qs)) << c.StrLabel.toStdString();
    EXPECT_TRUE(c.StrInfo.startsWith(u'(')) << c.StrLabel.toStdString();
    EXPECT_TRUE(c.FLabel->SurClic && c.FLabelInfo->SurClic);
  }
}

// Each selector's rows: how many, the first and the last, in table order.
TEST(MentionsLegales, LignesSelonSelecteur) {
  const struct {
    int32_t selecteur;
    size_t nombre;
    const char16_t* premiere;
    const char16_t* derniere;
  } cas[] = {
      {0, 25, u"Chromium Embedded Framework", u"sheetjs"},
      {1, 6, u"Chromium Embedded Framework", u"jQuery UI"},
      {2, 25, u"Chromium Embedded Framework", u"sheetjs"},
      {3, 25, u"Chromium Embedded Framework", u"sheetjs"},
      {kModeMentionsLegalesCetteVersion, 17, u"ICU", u"libpsl"},
      {5, 0, nullptr, nullptr},
      {-1, 0, nullptr, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.selecteur);
    TFicheMentionsLegales fiche;
    fiche.Remplir(c.selecteur, QString());
    const QStringList noms = Noms(fiche);
    ASSERT_EQ(static_cast<size_t>(noms.size()), c.nombre);
    if (c.nombre == 0) continue;
    EXPECT_EQ(noms.front(), QString::fromUtf16(c.premiere));
    EXPECT_EQ(noms.back(), QString::fromUtf16(c.derniere));
    // Table order, each row once.
    int32_t precedente = -1;
    for (const TypeCredit& credit : fiche.Credits()) {
      EXPECT_GT(TFicheMentionsLegales::Tag(credit.FLabel), precedente);
      precedente = TFicheMentionsLegales::Tag(credit.FLabel);
    }
  }
}

TEST(MentionsLegales, PhraseSelonNombreEtNom) {
  const QString premiere = u"ORVANE utilise le composant suivant dans ses applications :"_qs;
  const struct {
    size_t nombre;
    const char16_t* nom;
    QString phrase;
  } cas[] = {
      {1, u"", premiere},
      {1, u"Console", u"Dans Console, ORVANE utilise le composant suivant :"_qs},
      {6, u"Console", u"Dans Console, ORVANE utilise les composants suivants :"_qs},
      {0, u"Console", u"Dans Console, ORVANE utilise les composants suivants :"_qs},
      // Several or none without a name: the plural sentence.
      {25, u"", u"ORVANE utilise les composants suivants dans ses applications :"_qs},
      {0, u"", u"ORVANE utilise les composants suivants dans ses applications :"_qs},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TexteExplicationMentionsLegales(c.nombre, QString::fromUtf16(c.nom)), c.phrase) << c.nombre;
}

// The rows under each other from LabelModele, each licence 4 after its
// name; the needed size the widest of the sentence and the rows, the rows'
// extent plus PanelFermer and 16 high.
TEST(MentionsLegales, Disposition) {
  TypeMesuresMentionsLegales m;
  m.Explication = QPoint(5, 8);
  m.TexteExplication = QSize(300, 13);
  m.Modele = QPoint(16, 32);
  m.Credits = {{QSize(100, 13), QSize(80, 13)}, {QSize(50, 13), QSize(120, 13)}};
  TypeDispositionMentionsLegales d = CalculerDispositionMentionsLegales(m);
  EXPECT_EQ(d.Explication, QRect(5, 8, 300, 13));
  ASSERT_EQ(d.Credits.size(), 2u);
  EXPECT_EQ(d.Credits[0].first, QRect(16, 32, 100, 13));
  EXPECT_EQ(d.Credits[0].second, QRect(120, 32, 80, 13));
  EXPECT_EQ(d.Credits[1].first, QRect(16, 49, 50, 13));
  EXPECT_EQ(d.Credits[1].second, QRect(70, 49, 120, 13));
  // Rows' extent 204 x 66: the sentence is wider (5 + 300 + 4), the rows higher.
  EXPECT_EQ(d.TailleNecessaire, QSize(309, 66 + 28 + 16));
  EXPECT_EQ(d.TailleClient, QSize(329, 115));

  // Wide rows: their extent counted from LabelModele's left again.
  m.Credits = {{QSize(400, 13), QSize(100, 13)}};
  d = CalculerDispositionMentionsLegales(m);
  EXPECT_EQ(d.TailleNecessaire, QSize(16 + (16 + 400 + 4 + 100 + 4), 49 + 28 + 16));

  // No row: the sentence alone, over a size already needed.
  m.Credits.clear();
  m.TailleNecessaire = QSize(500, 20);
  d = CalculerDispositionMentionsLegales(m);
  EXPECT_TRUE(d.Credits.empty());
  EXPECT_EQ(d.TailleNecessaire, QSize(500, 28 + 16));
}

TEST(MentionsLegales, Creation) {
  TFicheMentionsLegales fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Mentions légales"_qs);
  EXPECT_EQ(fiche.BtnFermer()->text(), u"Fermer"_qs);
  EXPECT_EQ(fiche.SlotSkin(), 1);
  EXPECT_EQ(fiche.Position(), poMainFormCenter);
  EXPECT_TRUE(fiche.Credits().empty());
  EXPECT_EQ(fiche.Masque(), 0u);
  EXPECT_EQ(fiche.TailleNecessaire(), QSize(0, 0));
  EXPECT_FALSE(fiche.Rempli());
  EXPECT_TRUE(fiche.LabelExplication()->wordWrap());
  const QFont modele = fiche.LabelModele()->font();
  EXPECT_TRUE(modele.bold());
  EXPECT_TRUE(modele.underline());
  EXPECT_EQ(fiche.LabelModele()->palette().color(QPalette::WindowText), CouleurQt(clBlue));
  EXPECT_EQ(fiche.LabelInfoModele()->palette().color(QPalette::WindowText), CouleurQt(clBlue));
  EXPECT_FALSE(fiche.LabelInfoModele()->font().bold());
  EXPECT_EQ(fiche.PanelFermer()->height(), MettreAEchelle(28));
}

// Selector 1: the six first rows, each a name label like LabelModele and a
// licence label like LabelInfoModele, tagged with its row.
TEST(MentionsLegales, RemplissageConsole) {
  TFicheMentionsLegales fiche;
  fiche.Remplir(1, u"Console"_qs);
  EXPECT_TRUE(fiche.Rempli());
  EXPECT_EQ(fiche.NomApplication(), u"Console"_qs);
  EXPECT_TRUE(fiche.LabelModele()->isHidden());
  EXPECT_TRUE(fiche.LabelInfoModele()->isHidden());
  EXPECT_EQ(Noms(fiche), (QStringList{u"Chromium Embedded Framework"_qs, u"TinyMCE"_qs, u"ICU"_qs, u"jQuery"_qs,
                                      u"jQuery MouseWheel"_qs, u"jQuery UI"_qs}));
  for (size_t i = 0; i < fiche.Credits().size(); ++i) {
    const TypeCredit& c = fiche.Credits()[i];
    EXPECT_EQ(TFicheMentionsLegales::Tag(c.FLabel), static_cast<int32_t>(i));
    EXPECT_EQ(TFicheMentionsLegales::Tag(c.FLabelInfo), static_cast<int32_t>(i));
    EXPECT_EQ(c.StrInfo, QString::fromUtf16(CreditsMentionsLegales()[i].Licence));
    EXPECT_EQ(c.FLabel->font(), fiche.LabelModele()->font());
    EXPECT_EQ(c.FLabel->palette().color(QPalette::WindowText), CouleurQt(clBlue));
    EXPECT_EQ(c.FLabelInfo->font(), fiche.LabelInfoModele()->font());
    EXPECT_EQ(c.FLabel->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(c.FLabel->SurClic && c.FLabelInfo->SurClic);
  }
  EXPECT_EQ(TFicheMentionsLegales::Tag(fiche.LabelModele()), -1);
}

// The trademark row's name has no page: black, not underlined, not clickable.
TEST(MentionsLegales, LignesSansPage) {
  TFicheMentionsLegales fiche;
  fiche.Remplir(0, QString());
  ASSERT_EQ(fiche.Credits().size(), kPremiereBibliothequeMentionsLegales);
  const TypeCredit& marque = fiche.Credits()[8];
  EXPECT_TRUE(marque.StrLabelLien.isEmpty());
  EXPECT_EQ(marque.FLabel->palette().color(QPalette::WindowText), CouleurQt(clBlack));
  EXPECT_FALSE(marque.FLabel->font().underline());
  EXPECT_TRUE(marque.FLabel->font().bold());
  EXPECT_FALSE(marque.FLabel->SurClic);
  EXPECT_NE(marque.FLabel->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(marque.FLabelInfo->SurClic);
}

// A click opens the row's page through the opener; a label without page opens nothing.
TEST(MentionsLegales, Liens) {
  TFicheMentionsLegales fiche;
  QStringList ouverts;
  fiche.OuvrirAdresse = [&](const QString& a) { ouverts << a; };
  fiche.Remplir(0, QString());
  const auto& table = CreditsMentionsLegales();
  Cliquer(fiche.Credits()[0].FLabel);
  Cliquer(fiche.Credits()[24].FLabelInfo);
  Cliquer(fiche.Credits()[8].FLabel);
  fiche.LabelModeleClick(fiche.Credits()[8].FLabel);
  Cliquer(fiche.Credits()[8].FLabelInfo);
  // A sender that is not a row's label.
  fiche.LabelModeleClick(fiche.LabelExplication());
  EXPECT_EQ(ouverts, (QStringList{QString::fromUtf16(table[0].PageNom), QString::fromUtf16(table[24].PageLicence),
                                  QString::fromUtf16(table[8].PageLicence)}));
}

// Without a replaced opener a click goes to the desktop's opener with the
// page; the opener's failure is raised as the launcher's error.
TEST(MentionsLegales, OuvreurDuBureau) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString sortie = dossier.filePath(u"ouvert.txt"_qs);
  test::TOuvreurRemplace ouvreur{test::ProgrammeAuxiliaire()};
  test::TVariableEnvironnement variable{"OV_TEST_SORTIE", sortie.toUtf8()};
  const struct {
    const char* code;
    bool echec;
  } cas[] = {{"0", false}, {"4", true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.code);
    test::TVariableEnvironnement code{"OV_TEST_CODE_SORTIE", c.code};
    QFile::remove(sortie);
    TFicheMentionsLegales fiche;
    fiche.Remplir(kModeMentionsLegalesCetteVersion, QString());
    const TypeCredit& icu = fiche.Credits().front();
    if (c.echec) {
      try {
        fiche.LabelInfoModeleClick(icu.FLabelInfo);
        ADD_FAILURE() << "aucune erreur";
      } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(u"Impossible de lancer "_qs + icu.StrInfoLien)) << e.Message().toStdString();
      }
      continue;
    }
    Cliquer(icu.FLabel);
    ASSERT_TRUE(test::AttendreQue([&] { return QFile(sortie).size() > 0; }));
    QFile fichier(sortie);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(fichier.readAll()).trimmed(), icu.StrLabelLien);
  }
}

// Shown: laid out, sized to what it needs plus 20 x 5, not resizable, the
// close button focused at the right of PanelFermer; Escape and the button answer 2.
TEST(MentionsLegales, AffichageEtFermeture) {
  for (const bool echap : {false, true}) {
    TFicheMentionsLegales fiche;
    fiche.Remplir(1, u"Console"_qs);
    bool focalise = false;
    bool redimensionnable = true;
    QSize taille;
    QTimer::singleShot(50, &fiche, [&] {
      focalise = fiche.focusWidget() == fiche.BtnFermer();
      redimensionnable = fiche.Resizeable();
      taille = fiche.size();
      if (echap) {
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&fiche, &touche);
      } else {
        fiche.BtnFermer()->click();
      }
    });
    EXPECT_EQ(fiche.ExecuterModal(), 2) << echap;
    EXPECT_TRUE(focalise);
    EXPECT_FALSE(redimensionnable);
    EXPECT_EQ(taille, fiche.TailleNecessaire() + QSize(MettreAEchelle(20), MettreAEchelle(5)));
    EXPECT_EQ(fiche.LabelExplication()->text(), u"Dans Console, ORVANE utilise les composants suivants :"_qs);
    EXPECT_GE(fiche.LabelExplication()->height(),
              fiche.LabelExplication()->heightForWidth(fiche.LabelExplication()->width()));
    EXPECT_EQ(fiche.PanelFermer()->geometry(),
              QRect(0, taille.height() - MettreAEchelle(28), taille.width(), MettreAEchelle(28)));
    EXPECT_EQ(fiche.BtnFermer()->x() + fiche.BtnFermer()->width() + MettreAEchelle(10), taille.width());
    const int32_t ecart = MettreAEchelle(4);
    const auto& credits = fiche.Credits();
    for (size_t i = 0; i < credits.size(); ++i) {
      const QRect nom = credits[i].FLabel->geometry();
      const QRect info = credits[i].FLabelInfo->geometry();
      EXPECT_EQ(credits[i].FLabel->text(), credits[i].StrLabel) << i;
      EXPECT_EQ(credits[i].FLabelInfo->text(), credits[i].StrInfo) << i;
      EXPECT_EQ(nom.left(), fiche.LabelModele()->x()) << i;
      EXPECT_EQ(nom.width(), credits[i].FLabel->fontMetrics().horizontalAdvance(credits[i].StrLabel)) << i;
      EXPECT_EQ(info.topLeft(), QPoint(nom.right() + 1 + ecart, nom.top())) << i;
      EXPECT_LE(info.right() + 1 + ecart, fiche.TailleNecessaire().width()) << i;
      if (i > 0) {
        EXPECT_EQ(nom.top(), credits[i - 1].FLabel->geometry().bottom() + 1 + ecart) << i;
      }
    }
    EXPECT_LE(credits.back().FLabel->geometry().bottom(), fiche.PanelFermer()->y() - MettreAEchelle(16));
  }
}

// Shown without being filled: every row of the maker's components and the
// sentence without a name. A selector past 4: the sentence alone.
TEST(MentionsLegales, AffichageSansRemplissageEtSansLigne) {
  const struct {
    bool remplir;
    int32_t selecteur;
    size_t lignes;
    QString phrase;
  } cas[] = {
      {false, 0, kPremiereBibliothequeMentionsLegales,
       u"ORVANE utilise les composants suivants dans ses applications :"_qs},
      {true, 5, 0, u"Dans Console, ORVANE utilise les composants suivants :"_qs},
  };
  for (const auto& c : cas) {
    TFicheMentionsLegales fiche;
    if (c.remplir) fiche.Remplir(c.selecteur, u"Console"_qs);
    QTimer::singleShot(50, &fiche, [&] { fiche.BtnFermer()->click(); });
    fiche.ExecuterModal();
    EXPECT_TRUE(fiche.Rempli());
    EXPECT_EQ(fiche.Credits().size(), c.lignes);
    EXPECT_EQ(fiche.LabelExplication()->text(), c.phrase);
    // The sentence spans the window less its margin, whole.
    const TOvLabel* explication = fiche.LabelExplication();
    EXPECT_EQ(explication->geometry().right() + 1 + MettreAEchelle(5), fiche.width());
    EXPECT_GE(explication->height(), explication->heightForWidth(explication->width()));
  }
}

}  // namespace
}  // namespace orvane
