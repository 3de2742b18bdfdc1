#include "ui/html/traduction_editeur.h"

#include "foundation/text/flux_texte.h"
#include "ui/html/visionneuse_html.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LireDescriptionTraduction, Membres) {
  struct Cas {
    const char* nom;
    QString json;
    TypeDescriptionTraduction attendue;
  };
  const QString titreLong = QString(12000, u'x');
  const std::vector<Cas> cas = {
      {"complète",
       uR"({"html":{"_T":23,"V":"<b>a</b>"},"titre":"T","type":1,"width":400,"height":50,"boutons":{"_T":18,"V":"1024"}})"_qs,
       {u"<b>a</b>"_qs, u"T"_qs, 1, 400, 50, 1024}},
      {"information sans boutons", uR"({"html":{"_T":23,"V":"x"},"type":2})"_qs, {u"x"_qs, QString(), 2, 0, 0, 0}},
      {"boutons hors bornes", uR"({"type":3,"boutons":{"_T":18,"V":"4294967296"}})"_qs, {QString(), QString(), 3, 0, 0, 0}},
      {"boutons d'un autre type", uR"({"boutons":{"_T":23,"V":"5"}})"_qs, {}},
      {"html d'un autre type", uR"({"html":{"_T":18,"V":"x"}})"_qs, {}},
      {"nombres qui n'en sont pas", uR"({"type":"2","width":1.5})"_qs, {}},
      {"pas un objet JSON", u"[1,2]"_qs, {}},
      {"titre coupé à 10000", u"{\"titre\":\""_qs + titreLong + u"\"}"_qs, {QString(), titreLong.left(10000), 0, 0, 0, 0}},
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
  EXPECT_EQ(TailleContenuTraduction(400, 100.2, 96, 17), QSize(417, 101));
  EXPECT_EQ(TailleContenuTraduction(400, 5000, 96, 17), QSize(417, 768));
  EXPECT_EQ(TailleContenuTraduction(800, 5000, 192, 34), QSize(834, 1536));
}

TEST(TraductionEditeur, GenresDeDialogue) {
  struct Cas {
    const char* nom;
    QByteArray json;
    bool dialogue;
  };
  const std::vector<Cas> cas = {
      {"information", R"({"html":{"_T":23,"V":"<p>Bonjour</p>"},"type":2,"width":300})", true},
      {"fiche avec titre", R"({"html":{"_T":23,"V":"x"},"titre":"Titre","type":4,"width":300})", true},
      {"genre 7 : aucun dialogue", R"({"html":{"_T":23,"V":"x"},"type":7,"width":300})", false},
      {"texte vide : rien", "", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TOvTraductionEditeur panneau;
    QByteArray octets = c.json;
    QBuffer flux(&octets);
    flux.open(QIODevice::ReadOnly);
    panneau.ChargerDescription(flux);
    EXPECT_EQ(panneau.Dialogue() != nullptr, c.dialogue);
  }
  TOvTraductionEditeur fiche;
  QByteArray octets = R"({"html":{"_T":23,"V":"x"},"titre":"Titre","type":4,"width":300})";
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  fiche.ChargerDescription(flux);
  ASSERT_NE(fiche.Dialogue(), nullptr);
  EXPECT_EQ(fiche.Dialogue()->windowTitle(), u"Titre"_qs);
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
  EXPECT_LE(panneau.Visionneuse()->height(), 768 * dpi / 96 + 1);
  EXPECT_GT(panneau.Visionneuse()->TailleDocument(300 * dpi / 96).height(), 768.0 * dpi / 96);
}

TEST(TraductionEditeur, RessourceAbsenteLeve) {
  TOvTraductionEditeur panneau;
  EXPECT_THROW(panneau.ChargerRessource(u"ABSENTE"_qs), EResNotFound);
  EXPECT_EQ(panneau.NomRessource(), u"ABSENTE"_qs);
}

TEST(VisionneuseHtml, RienNeSeChargeDeLExterieur) {
  TOvHTMLViewer v;
  v.SetTexteHTML(u"<img src=\"http://exemple/x.png\"><a href=\"http://exemple\">lien</a>"_qs);
  EXPECT_FALSE(v.openLinks());
  EXPECT_FALSE(v.openExternalLinks());
  EXPECT_FALSE(v.loadResource(QTextDocument::ImageResource, QUrl(u"http://exemple/x.png"_qs)).isValid());
}

}  // namespace
}  // namespace orvane
