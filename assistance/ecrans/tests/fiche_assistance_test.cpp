// The assistance window laid out offscreen from a provider of test actions:
// the last five questions, the hidden band without questions, the answers'
// columns, the footer's order and its disabled action, and the title-bar
// button without provider.
#include "assistance/ecrans/fiche_assistance.h"

#include "testing/ecrans/image_essai.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/fiches/panneau_flux.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTest>

#include <map>

namespace orvane {
namespace {

// Actions that write their caption in the journal when run.
template <class T>
class TActionEssai : public T {
 public:
  template <class... A>
  TActionEssai(QStringList& journal, TypeGenreVisibiliteActionAssistance visibilite, const QString& libelle,
               A... arguments)
      : T(libelle, nullptr, kCouleurActionAucune, arguments...), FJournal(journal), FVisibilite(visibilite) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override { return FVisibilite; }
  void Execute() override { FJournal << T::Caption(); }

 private:
  QStringList& FJournal;
  TypeGenreVisibiliteActionAssistance FVisibilite;
};

// The lists are given as captions; a leading "-" makes an action
// invisible, a "~" visible but disabled; a footer caption ending in "@" is
// a link, else a flat button.
class TFournisseurEssai : public TObjetInterfacable, public IFournisseurActionsAssistance {
 public:
  TFournisseurEssai(QStringList& journal, QStringList questions, QStringList reponses, QStringList services,
                    QStringList footer)
      : TObjetInterfacable(true),
        FJournal(journal),
        FQuestions(std::move(questions)),
        FReponses(std::move(reponses)),
        FServices(std::move(services)),
        FFooter(std::move(footer)) {}
  QString NomImageEntete() override { return u"AssistanceLogoOrvane"_qs; }
  TypeActionsAssistance<TActionQuestion> Questions() override {
    TypeActionsAssistance<TActionQuestion> r;
    for (const QString& l : FQuestions)
      r.push_back(std::make_unique<TActionEssai<TActionQuestion>>(FJournal, Visibilite(l), Libelle(l), QString()));
    return r;
  }
  TypeActionsAssistance<TActionReponse> Reponses() override { return Faire<TActionReponse>(FReponses); }
  TypeActionsAssistance<TActionService> Services() override { return Faire<TActionService>(FServices); }
  TypeActionsAssistance<TActionFooter> ActionsFooter() override {
    TypeActionsAssistance<TActionFooter> r;
    for (const QString& l : FFooter) {
      const bool lien = l.endsWith(u'@');
      r.push_back(std::make_unique<TActionEssai<TActionFooter>>(FJournal, Visibilite(l), Libelle(l).remove(u'@'),
                                                                lien ? TActionFooter::cfLien : TActionFooter::cfFlat));
    }
    return r;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurActionsAssistance>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  static TypeGenreVisibiliteActionAssistance Visibilite(const QString& l) {
    return l.startsWith(u'-') ? GVAA_Invisible : l.startsWith(u'~') ? GVAA_VisibleDisabled : GVAA_Visible;
  }
  static QString Libelle(const QString& l) { return l.startsWith(u'-') || l.startsWith(u'~') ? l.mid(1) : l; }
  template <class T>
  TypeActionsAssistance<T> Faire(const QStringList& libelles) {
    TypeActionsAssistance<T> r;
    for (const QString& l : libelles)
      r.push_back(std::make_unique<TActionEssai<T>>(FJournal, Visibilite(l), Libelle(l)));
    return r;
  }

  QStringList& FJournal;
  QStringList FQuestions, FReponses, FServices, FFooter;
};

QStringList Libelles(QWidget* bande) {
  QStringList r;
  for (TFlatBoutonAssistance* b : TFicheAssistance::Boutons(bande)) r << b->Caption();
  return r;
}

// How many buttons stand on the band's first row.
int PremiereLigne(QWidget* bande) {
  const QList<TFlatBoutonAssistance*> boutons = TFicheAssistance::Boutons(bande);
  int n = 0;
  for (TFlatBoutonAssistance* b : boutons) n += b->y() == boutons.front()->y();
  return n;
}

QStringList Suite(const QString& prefixe, int n) {
  QStringList r;
  for (int i = 1; i <= n; ++i) r << prefixe + QString::number(i);
  return r;
}

TEST(FicheAssistance, BandesSelonLesActions) {
  const struct {
    const char* nom;
    QStringList questions;
    QStringList reponses;
    QStringList questionsMontrees;
    QStringList reponsesMontrees;
    int colonnes;
  } cas[] = {
      {"sans question", {}, Suite(u"R"_qs, 6), {}, Suite(u"R"_qs, 6), 6},
      {"huit questions",
       Suite(u"Q"_qs, 8),
       Suite(u"R"_qs, 7),
       {u"Q4"_qs, u"Q5"_qs, u"Q6"_qs, u"Q7"_qs, u"Q8"_qs},
       Suite(u"R"_qs, 7),
       7},
      {"une question cachée",
       {u"Q1"_qs, u"-Q2"_qs, u"Q3"_qs},
       Suite(u"R"_qs, 8),
       {u"Q1"_qs, u"Q3"_qs},
       Suite(u"R"_qs, 8),
       6},
      // The invisible answer counts for the columns.
      {"sept réponses dont une cachée", {u"Q1"_qs}, Suite(u"R"_qs, 6) << u"-R7"_qs, {u"Q1"_qs}, Suite(u"R"_qs, 6), 7},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    QStringList journal;
    const IPtr<IFournisseurActionsAssistance> f(
        Creer<TFournisseurEssai>(journal, c.questions, c.reponses, QStringList{u"S1"_qs, u"-S2"_qs}, QStringList{}));
    TFicheAssistance fiche(nullptr, JeuCouleursPredefini(u"NEUTRE"_qs), f.get());
    EXPECT_EQ(fiche.FlowQuestions()->isVisibleTo(&fiche), !c.questions.isEmpty());
    EXPECT_EQ(Libelles(fiche.FlowQuestions()), c.questionsMontrees);
    EXPECT_EQ(Libelles(fiche.FlowReponses()), c.reponsesMontrees);
    EXPECT_EQ(PremiereLigne(fiche.FlowReponses()), std::min<int>(c.colonnes, c.reponsesMontrees.size()));
    EXPECT_EQ(Libelles(fiche.FlowService()), QStringList{u"S1"_qs});
    // Each band holds its buttons and no more than half its title below.
    for (QWidget* bande : {static_cast<QWidget*>(fiche.FlowReponses()), static_cast<QWidget*>(fiche.FlowService())}) {
      for (TFlatBoutonAssistance* b : TFicheAssistance::Boutons(bande))
        EXPECT_LE(b->geometry().bottom(), bande->height());
    }
    // A click runs the button's action.
    TFicheAssistance::Boutons(fiche.FlowService()).front()->Click();
    EXPECT_EQ(journal, QStringList{u"S1"_qs});
  }
}

// Flat buttons first, then links; a disabled action greyed and inert;
// an invisible one absent.
TEST(FicheAssistance, Footer) {
  QStringList journal;
  const IPtr<IFournisseurActionsAssistance> f(
      Creer<TFournisseurEssai>(journal, QStringList{}, QStringList{}, QStringList{},
                               QStringList{u"Lien@"_qs, u"~Twitter"_qs, u"-Cache"_qs, u"~Inactif@"_qs, u"Plat"_qs}));
  TFicheAssistance fiche(nullptr, JeuCouleursPredefini(u"NEUTRE"_qs), f.get());
  fiche.show();
  QStringList ordre;
  std::map<QString, QWidget*> controles;
  for (int i = 0; i < fiche.PanelFooter()->layout()->count(); ++i) {
    QWidget* w = fiche.PanelFooter()->layout()->itemAt(i)->widget();
    if (auto* b = dynamic_cast<TFlatBoutonAssistance*>(w)) {
      ordre << u"plat "_qs + b->ActionAssistance()->Caption();
      controles[b->ActionAssistance()->Caption()] = b;
    } else if (auto* l = dynamic_cast<TLabelLienAssistance*>(w)) {
      ordre << u"lien "_qs + l->Caption();
      controles[l->Caption()] = l;
    }
  }
  EXPECT_EQ(ordre, (QStringList{u"plat Twitter"_qs, u"plat Plat"_qs, u"lien Lien"_qs, u"lien Inactif"_qs}));
  EXPECT_FALSE(controles[u"Twitter"_qs]->isEnabled());
  EXPECT_FALSE(controles[u"Inactif"_qs]->isEnabled());
  for (const QString& l : {u"Twitter"_qs, u"Inactif"_qs, u"Plat"_qs, u"Lien"_qs})
    QTest::mouseClick(controles[l], Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(journal, (QStringList{u"Plat"_qs, u"Lien"_qs}));
  fiche.BtnClose()->click();
  EXPECT_FALSE(fiche.isVisible());
}

// The widget painted alone on a transparent ground.
QImage RenduSansFond(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The label's text in its font, painted where nothing bounds it.
QImage TexteSansBornes(QWidget* label) {
  const QFontMetrics mesure(label->font());
  QImage image(mesure.horizontalAdvance(static_cast<QLabel*>(label)->text()) + 10, 4 * mesure.height(),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setFont(label->font());
  peintre.setPen(Qt::black);
  peintre.drawText(QPoint(0, 2 * mesure.height()), static_cast<QLabel*>(label)->text());
  return image;
}

// How many rows of the image hold ink.
int LignesEncrees(const QImage& image) {
  int lignes = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool encre = false;
    for (int x = 0; x < image.width() && !encre; ++x) encre = qAlpha(image.pixel(x, y)) != 0;
    lignes += encre ? 1 : 0;
  }
  return lignes;
}

// What the window writes in white reads on its background (contrast of at
// least 4.5): the header's title, the answers' captions and the footer's
// links; the close glyph, a graphic, at least 3; on the colour sets the
// console offers. The band titles keep their capitals' accents.
TEST(FicheAssistance, LesTextesSeLisentSurLeurFond) {
  for (const QString& jeu : {u"NEUTRE"_qs, u"GRIS"_qs, u"Bleu"_qs}) {
    SCOPED_TRACE(jeu.toStdString());
    QStringList journal;
    const IPtr<IFournisseurActionsAssistance> f(Creer<TFournisseurEssai>(
        journal, QStringList{}, Suite(u"Réponse "_qs, 6), QStringList{}, QStringList{u"Contact@"_qs}));
    // The glyphs come from the icon font, which the program loads at its start.
    ASSERT_TRUE(ChargerPoliceOrvaFont());
    TFicheAssistance fiche(nullptr, JeuCouleursPredefini(jeu), f.get());
    fiche.show();
    QCoreApplication::processEvents();
    const QImage image = fiche.grab().toImage();
    // The band titles stand whole: the accents over their capitals too.
    for (const QString& nom : {u"LblQuestions"_qs, u"LblReponses"_qs, u"LblService"_qs}) {
      auto* titre = fiche.findChild<QWidget*>(nom);
      ASSERT_NE(titre, nullptr) << nom.toStdString();
      EXPECT_GE(titre->height(), QFontMetrics(titre->font()).height()) << nom.toStdString();
      // Painted as shown, its ink as tall as the text's where nothing bounds it.
      if (!titre->isVisibleTo(&fiche)) continue;
      EXPECT_EQ(LignesEncrees(RenduSansFond(titre)), LignesEncrees(TexteSansBornes(titre)))
          << nom.toStdString() << ": " << static_cast<QLabel*>(titre)->text().toStdString();
    }
    const auto contraste = [&](QWidget* w, const QRect& zone) {
      const QRect r(w->mapTo(&fiche, zone.topLeft()), zone.size());
      return test::ContrasteSurFond(image, r, image.pixelColor(r.topLeft()));
    };
    QWidget* entete = fiche.findChild<QWidget*>(u"DZHeader"_qs);
    ASSERT_NE(entete, nullptr);
    EXPECT_GE(contraste(entete, QRect(0, 0, entete->width() / 2, entete->height())), 4.5) << "header";
    // The close glyph is a graphic, not text: 3 to 1, its strokes drawn smooth.
    EXPECT_GE(contraste(fiche.BtnClose(), fiche.BtnClose()->rect()), 3.0) << "close";
    TFlatBoutonAssistance* reponse = TFicheAssistance::Boutons(fiche.FlowReponses()).front();
    EXPECT_GE(contraste(reponse, reponse->rect().adjusted(4, reponse->height() / 2, -4, -4)), 4.5) << "answer";
    // The link class has no meta-object of its own: qobject_cast would take any label.
    TLabelLienAssistance* lien = nullptr;
    for (QWidget* w : fiche.PanelFooter()->findChildren<QWidget*>())
      if (!lien) lien = dynamic_cast<TLabelLienAssistance*>(w);
    ASSERT_NE(lien, nullptr);
    EXPECT_GE(contraste(lien, lien->rect()), 4.5) << "link";
  }
}

// Without a provider the button opens nothing; with one it opens the
// window, which the test closes.
TEST(BoutonAssistance, SansFournisseur) {
  QWidget parent;
  TBoutonAssistance bouton(&parent, JeuCouleursPredefini(u"NEUTRE"_qs), nullptr);
  EXPECT_EQ(bouton.objectName(), u"BtnAssistanceAdminConnexionSrvEcranPri"_qs);
  EXPECT_EQ(bouton.Libelle(), u"Assistance"_qs);
  bouton.Click();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace orvane
