/*
 * Checks the translation dialog panel from its JSON description to the finished box. A description
 * is read into a plain record whose unusable members fall back to defaults, a panel loads it from
 * a stream and lays out its HTML, and Dialogue() then wraps that panel in a box chosen by the type
 * number. The panel has to be loaded before its box is asked for. Expected sizes are recomputed
 * from the panel's own dpi, so they follow the display in use. The last test covers the HTML
 * viewer alone.
 */
#include "ui/forms/dialogues/traduction_editeur.h"

#include "foundation/text/flux_texte.h"
#include "ui/forms/dialogues/boites_message.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QBuffer>
#include <QStyle>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LireDescriptionTraduction, Membres) {
  struct Cas {
    const char* nom;
    QString json;
    TypeDescriptionTraduction attendue;
  };
  // 2000 characters over the 10000 limit, so the last row proves that a long title is cut and not
  // refused.
  const QString titreLong = QString(12000, u'x');
  // Absent members take their defaults: width 800, the close button.
  const TypeDescriptionTraduction defauts;
  EXPECT_EQ(defauts.Largeur, 800);
  EXPECT_EQ(defauts.Boutons, BD(OvBFermer));
  // The html row is read under tag 23 and the boutons row under tag 18; with the tags swapped the
  // member keeps its default. "4294967296" is 2^32, one past the unsigned 32-bit range, so that
  // row expects the default 1024 while its type 3 is still read.
  const std::vector<Cas> cas = {
      {"complète",
       uR"({"html":{"_T":23,"V":"<b>a</b>"},"titre":"T","type":1,"width":400,"height":50,"boutons":{"_T":18,"V":"72"}})"_qs,
       {u"<b>a</b>"_qs, u"T"_qs, 1, 400, 50, 72}},
      {"information sans boutons", uR"({"html":{"_T":23,"V":"x"},"type":2})"_qs, {u"x"_qs, QString(), 2, 800, 0, 1024}},
      {"boutons hors bornes",
       uR"({"type":3,"boutons":{"_T":18,"V":"4294967296"}})"_qs,
       {QString(), QString(), 3, 800, 0, 1024}},
      {"boutons d'un autre type", uR"({"boutons":{"_T":23,"V":"5"}})"_qs, {}},
      {"html d'un autre type", uR"({"html":{"_T":18,"V":"x"}})"_qs, {}},
      {"nombres qui n'en sont pas", uR"({"type":"2","width":1.5})"_qs, {}},
      {"pas un objet JSON", u"[1,2]"_qs, {}},
      {"trop imbriqué : rien n'est lu",
       u"{\"titre\":\"T\",\"x\":"_qs + QString(256, u'[') + QString(256, u']') + u"}"_qs,
       {}},
      {"titre coupé à 10000",
       u"{\"titre\":\""_qs + titreLong + u"\"}"_qs,
       {QString(), titreLong.left(10000), 0, 800, 0, 1024}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeDescriptionTraduction d = LireDescriptionTraduction(c.json);
    EXPECT_EQ(d.Html, c.attendue.Html);
    EXPECT_EQ(d.Titre, c.attendue.Titre);
    EXPECT_EQ(d.Type, c.attendue.Type);
    EXPECT_EQ(d.Largeur, c.attendue.Largeur);
    EXPECT_EQ(d.Hauteur, c.attendue.Hauteur);
    EXPECT_EQ(d.Boutons, c.attendue.Boutons);
  }
}

TEST(TailleContenuTraduction, HauteurPlafonneeEtMiseALEchelle) {
  // The scroll bar adds to the width, 400 + 17 = 417, and a fractional height rounds up, 100.2 to
  // 101, so the last line of text is not cut.
  EXPECT_EQ(TailleContenuTraduction(400, 100.2, 96, 17), QSize(417, 101));
  EXPECT_EQ(TailleContenuTraduction(400, 5000, 96, 17), QSize(417, 768));
  // The height limit grows with the dpi, 768 * 192 / 96 = 1536, while the width is taken as
  // already scaled: 800 + 34 = 834.
  EXPECT_EQ(TailleContenuTraduction(800, 5000, 192, 34), QSize(834, 1536));
}

// Each kind builds its skinned box, owned by the dialog owner of the moment
// and not by the panel, the panel as its content sized to the laid-out text.
TEST(TraductionEditeur, GenresDeDialogue) {
  QWidget principale;
  // The boxes are expected to have this widget as parent, so it must be registered before the
  // first Dialogue() call.
  DefinirFichePrincipale(&principale);
  struct Cas {
    const char* nom;
    QByteArray json;
    std::function<bool(QWidget*)> genre;
    QString titre;
    TOvBDBoutons boutons;
  };
  const std::vector<Cas> cas = {
      {"générale",
       R"({"html":{"_T":23,"V":"<p>a</p>"},"titre":"Générale","type":1,"width":300,"boutons":{"_T":18,"V":"72"}})",
       [](QWidget* w) { return dynamic_cast<TOvBoiteDeDialogueGenerale*>(w) != nullptr; }, u"Générale"_qs,
       BD(OvBNo) | BD(OvBOK)},
      {"générale sans boutons", R"({"html":{"_T":23,"V":"a"},"type":1,"width":300})",
       [](QWidget* w) { return dynamic_cast<TOvBoiteDeDialogueGenerale*>(w) != nullptr; }, QString(), BD(OvBFermer)},
      {"information", R"({"html":{"_T":23,"V":"<p>Bonjour</p>"},"titre":"ignoré","type":2,"width":300})",
       [](QWidget* w) { return dynamic_cast<TOvInformation*>(w) != nullptr; }, QString(), BD(OvBFermer)},
      {"confirmation", R"({"html":{"_T":23,"V":"?"},"type":3,"width":300,"boutons":{"_T":18,"V":"10"}})",
       [](QWidget* w) { return dynamic_cast<TOvConfirmation*>(w) != nullptr; }, QString(), BD(OvBYes) | BD(OvBNo)},
      {"fiche", R"({"html":{"_T":23,"V":"x"},"titre":"Titre","type":4,"width":300})",
       [](QWidget* w) { return dynamic_cast<TOvMrFiche*>(w) != nullptr; }, u"Titre"_qs, BD(OvBFermer)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOvTraductionEditeur panneau;
    // QBuffer needs a modifiable array and the row is const, hence the local copy, which must
    // outlive the buffer.
    QByteArray octets = c.json;
    QBuffer flux(&octets);
    flux.open(QIODevice::ReadOnly);
    panneau.ChargerDescription(flux);
    // Declared after the panel, so the box is destroyed first, while the panel it holds as content
    // still exists.
    const std::unique_ptr<TOvCustomBoiteDeDialogue> boite(panneau.Dialogue());
    ASSERT_NE(boite, nullptr);
    EXPECT_TRUE(c.genre(boite.get()));
    EXPECT_EQ(boite->parentWidget(), &principale);
    EXPECT_EQ(boite->Contenu(), &panneau);
    EXPECT_EQ(boite->Boutons(), c.boutons);
    // An empty expected title means the title is not compared, as in the information row.
    if (!c.titre.isEmpty()) {
      EXPECT_EQ(boite->windowTitle(), c.titre);
    }
    const int dpi = panneau.logicalDpiX() > 0 ? panneau.logicalDpiX() : 96;
    // The 300 of the description is in 96 dpi pixels: at 144 dpi the layout width is 450.
    const int largeur = 300 * dpi / 96;
    const int barre = panneau.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &panneau);
    // The laid-out width plus a scroll bar's, by the laid-out height.
    const QSize attendue =
        TailleContenuTraduction(largeur, panneau.Visionneuse()->TailleDocument(largeur).height(), dpi, barre);
    EXPECT_EQ(panneau.width(), attendue.width());
    // One pixel of tolerance absorbs rounding of the laid-out height.
    EXPECT_NEAR(panneau.height(), attendue.height(), 1);
  }
  // An unknown type, a missing type and an empty stream must each load without a box being built.
  for (const QByteArray& sans : {QByteArray(R"({"html":{"_T":23,"V":"x"},"type":7,"width":300})"),
                                 QByteArray(R"({"html":{"_T":23,"V":"x"}})"), QByteArray()}) {
    TOvTraductionEditeur panneau;
    // The cast only satisfies QBuffer's signature; the buffer is opened read-only, so the array is
    // not written.
    QBuffer flux(const_cast<QByteArray*>(&sans));
    flux.open(QIODevice::ReadOnly);
    panneau.ChargerDescription(flux);
    EXPECT_EQ(panneau.Dialogue(), nullptr) << sans.toStdString();
  }
  // principale is a local, so the registration is withdrawn before the pointer would dangle for
  // later tests.
  DefinirFichePrincipale(nullptr);
}

TEST(TraductionEditeur, LongTexteNeDepassePas768Pixels) {
  QString html;
  for (int i = 0; i < 400; ++i) html += u"<p>Ligne "_qs + QString::number(i) + u"</p>"_qs;
  QByteArray octets = (uR"({"html":{"_T":23,"V":")"_qs + html + uR"("},"type":2,"width":300})"_qs).toUtf8();
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  TOvTraductionEditeur panneau;
  panneau.ChargerDescription(flux);
  ASSERT_NE(panneau.Visionneuse(), nullptr);
  const int dpi = panneau.logicalDpiX() > 0 ? panneau.logicalDpiX() : 96;
  EXPECT_LE(panneau.height(), 768 * dpi / 96 + 1);
  // Shows that the text really is taller than the limit, without which the check on the panel's
  // height would prove nothing.
  EXPECT_GT(panneau.Visionneuse()->TailleDocument(300 * dpi / 96).height(), 768.0 * dpi / 96);
  // The caller owns the returned box and deletes it here, before the panel goes out of scope.
  delete panneau.Dialogue();
}

TEST(TraductionEditeur, RessourceAbsenteLeve) {
  TOvTraductionEditeur panneau;
  // The name is recorded even though the load throws, as the next check shows.
  EXPECT_THROW(panneau.ChargerRessource(u"ABSENTE"_qs), EResNotFound);
  EXPECT_EQ(panneau.NomRessource(), u"ABSENTE"_qs);
}

TEST(VisionneuseHtml, RienNeSeChargeDeLExterieur) {
  TOvHTMLViewer v;
  v.SetTexteHTML(u"<img src=\"http://exemple/x.png\"><a href=\"http://exemple\">lien</a>"_qs);
  // The picture's address is never read.
  int images = 0;
  for (const THtmlContent* n : v.Document()->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {hiImg})) {
      ++images;
      EXPECT_EQ(static_cast<const THtmlInLine*>(n)->Image(), nullptr);
    }
  // Exactly one picture must have been met, or the null check inside the loop might never have
  // run.
  EXPECT_EQ(images, 1);
}

}  // namespace
}  // namespace orvane
