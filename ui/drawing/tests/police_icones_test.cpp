/*
 * Checks the icon font from its loading to its use on buttons. The code table is compared with its
 * data file, then with the glyphs the font really holds, their widths and their outlines; later
 * tests cover absent codes, the padlocks drawn without the font, and the button that shows a glyph
 * or a picture according to its state. The registered fonts are shared by the whole process, so
 * the tests that measure or draw with the font load it first, and a repeated load must succeed.
 * The data files' lines go through one small parser that yields a code point.
 */
#include "ui/drawing/police_icones.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"

#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/tests/donnees_construction.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>
#include <QSet>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// "name U+XXXX" → its code point (0 for anything else).
uint32_t CodeDeLigne(const QString& ligne) {
  // Searching from the end keeps the name free to hold anything: "uniF2D4 U+F2D4" is cut after the
  // last " U+" and gives 0xF2D4. Without the marker ok stays false, so the result is 0, as it is
  // when the hexadecimal digits do not parse.
  const qsizetype u = ligne.lastIndexOf(u" U+"_qs);
  bool ok = false;
  const uint32_t code = u < 0 ? 0 : ligne.mid(u + 3).toUInt(&ok, 16);
  return ok ? code : 0;
}

TEST(PoliceIcones, LaPoliceChargeeALesGlyphesDeLaTable) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  EXPECT_TRUE(ChargerPoliceOrvaFont()) << "une seconde fois: déjà là";
  // A missing resource, a picture that is no font, a path outside the resources: false, nothing raised.
  const uint32_t generation = GenerationPolices();
  // The three refusals must leave the generation as it was, otherwise whatever was measured with
  // the fonts would be thrown away for nothing.
  for (const QString& ressource : {u":/PoliceAbsente"_qs, u":/images/CocheVerte.svg"_qs, u"/tmp/OrvaFont.ttf"_qs})
    EXPECT_FALSE(EnregistrerPoliceRessource(ressource)) << ressource.toStdString();
  EXPECT_EQ(GenerationPolices(), generation) << "no font changed";
  EXPECT_TRUE(PoliceIconesDisponible());
  // QFont quietly substitutes another family when the one asked for is missing. QRawFont gives the
  // physical font that was chosen, so its family name shows whether the icon font is really in
  // use.
  const QRawFont brute = QRawFont::fromFont(PoliceOrvaFont(32));
  ASSERT_TRUE(brute.isValid());
  EXPECT_EQ(brute.familyName(), u"Orva-Font"_qs);
  for (const uint32_t code : {C_icon_lock, C_icon_unlock, C_icon_cog, C_icon_arrow_right, C_icon_arrow_left})
    EXPECT_TRUE(brute.supportsCharacter(code)) << std::hex << code;
}

// What was measured with the fonts is stale once they change, whoever
// changes them.
TEST(PoliceIcones, LaGenerationDesPolicesSuitLeursChangements) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  // The counter is read again before each change, so that each comparison proves its own change.
  // Only a difference is required, not a step of one.
  uint32_t avant = GenerationPolices();
  EXPECT_TRUE(EnregistrerPoliceRessource(QString::fromUtf16(kRessourcePoliceIcones)));
  EXPECT_NE(GenerationPolices(), avant) << "a font registered here";
  EXPECT_TRUE(PoliceIconesDisponible());

  QFile fichier(QString::fromUtf16(kRessourcePoliceIcones));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  avant = GenerationPolices();
  // This goes straight to Qt, past EnregistrerPoliceRessource: the generation must follow changes
  // made by other code too.
  const int id = QFontDatabase::addApplicationFontFromData(fichier.readAll());
  ASSERT_GE(id, 0);
  EXPECT_NE(GenerationPolices(), avant) << "a font added through Qt";
  avant = GenerationPolices();
  // Only the copy added just above is removed. The registrations made earlier remain, which is why
  // the icon font is still available afterwards.
  QFontDatabase::removeApplicationFont(id);
  EXPECT_NE(GenerationPolices(), avant) << "a font removed";
  EXPECT_TRUE(PoliceIconesDisponible());
}

TEST(PoliceIcones, LesDonneesDeLaTableSontLesConstantes) {
  const QStringList lignes = LignesDonnees(OV_TABLE_CODES);
  // An assertion rather than an expectation: the loop uses one index for both lists and would run
  // past the end of the shorter one.
  ASSERT_EQ(static_cast<size_t>(lignes.size()), kCodesOrvaFont.size());
  QSet<QString> noms;
  QSet<uint32_t> codes;
  for (size_t i = 0; i < kCodesOrvaFont.size(); ++i) {
    const QString& ligne = lignes[static_cast<qsizetype>(i)];
    // The data line holds the name without its prefix: the text before the first space, "uniF2D4"
    // for instance, becomes C_icon_uniF2D4.
    EXPECT_EQ(u"C_icon_"_qs + ligne.section(u' ', 0, 0), QString::fromUtf16(kCodesOrvaFont[i].Nom)) << i;
    EXPECT_EQ(CodeDeLigne(ligne), kCodesOrvaFont[i].Code) << ligne.toStdString();
    noms.insert(QString::fromUtf16(kCodesOrvaFont[i].Nom));
    codes.insert(kCodesOrvaFont[i].Code);
    EXPECT_GE(kCodesOrvaFont[i].Code, 0xE900u);
    EXPECT_LE(kCodesOrvaFont[i].Code, 0xF2D4u);
  }
  // The sets drop duplicates, so in a table of 557 rows a name or code used twice would bring a
  // count down to 556. A glyph added to the table changes both figures, and the bounds above too
  // if its code falls outside them.
  EXPECT_EQ(noms.size(), 557);
  EXPECT_EQ(codes.size(), 557);
  EXPECT_EQ(kCodesOrvaFont.front().Code, C_icon_observation_attention_parents);
  EXPECT_EQ(kCodesOrvaFont.back().Code, 0xF2D4u);
  // The diagnostics' list: the same pairs in the same order.
  const QList<QPair<QString, uint32_t>>& liste = ListeCodesOrvaFont();
  // The size is asserted before front() and back(), which need a list that is not empty.
  ASSERT_EQ(static_cast<size_t>(liste.size()), kCodesOrvaFont.size());
  EXPECT_EQ(liste.front(), qMakePair(u"C_icon_observation_attention_parents"_qs, 0xE900u));
  EXPECT_EQ(liste.back(), qMakePair(u"C_icon_uniF2D4"_qs, 0xF2D4u));
}

TEST(PoliceIcones, ToutLaTableEnGlyphesAussiLargesQueLaPoliceEstHaute) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  // Sizes that are multiples of 8 have whole-pixel ascent and descent.
  for (const int32_t taille : {16, 24, 32, 40}) {
    const QRawFont brute = QRawFont::fromFont(PoliceOrvaFont(taille));
    ASSERT_TRUE(brute.isValid());
    EXPECT_DOUBLE_EQ(brute.ascent() + brute.descent(), taille);
    QString tous;
    for (const TypeCodeOrvaFont& c : kCodesOrvaFont) {
      EXPECT_TRUE(brute.supportsCharacter(c.Code)) << std::hex << c.Code;
      // The codes stop at 0xF2D4, so each fits in a single UTF-16 unit and the string has one
      // character per table row.
      tous.append(QChar(static_cast<char16_t>(c.Code)));
    }
    const QList<quint32> indices = brute.glyphIndexesForString(tous);
    // One glyph per character keeps glyph i and table row i together; the failure message below
    // relies on it to name the code.
    ASSERT_EQ(static_cast<size_t>(indices.size()), kCodesOrvaFont.size());
    // Design metrics leave out the rounding that hinting may bring to the widths, so the
    // comparison with the em can be this tight.
    const QList<QPointF> avances = brute.advancesForGlyphIndexes(indices, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < avances.size(); ++i)
      // The em, to the engine's 1/64 pixel.
      ASSERT_NEAR(avances[i].x(), taille, 1.0 / 32) << std::hex << kCodesOrvaFont[static_cast<size_t>(i)].Code;
    // A glyph's text width is the font's height.
    const QFontMetrics mesure(PoliceOrvaFont(taille));
    EXPECT_EQ(mesure.height(), taille);
    EXPECT_EQ(mesure.horizontalAdvance(QString(QChar(static_cast<char16_t>(C_icon_lock)))), taille);
  }
}

// The overlay marks' glyphs, the list panel's tool-bar, fold, level and
// search glyphs, and the row drag object's glyphs: each has its drawing.
constexpr uint32_t kGlyphesDessinesRequis[] = {
    C_icon_fermeture_widget, C_icon_ok, C_icon_remove, C_icon_lock, C_icon_unlock, C_icon_asterisk, C_icon_question,
    C_icon_exclamation, C_icon_exclamation_sign, C_icon_info_widget, C_icon_arobase, C_icon_piece_jointe, C_icon_user,
    C_icon_info_sondage_publier, C_icon_pastille_evaluation, C_icon_ne_pas_deranger, C_icon_radio_off, C_icon_plus,
    C_icon_lien_entrepartie, C_icon_star, C_icon_repeat, C_icon_refresh, C_icon_resize_vertical,
    C_icon_resize_horizontal, C_icon_arrow_left, C_icon_arrow_right, C_icon_arrow_up, C_icon_arrow_down, C_icon_cle,
    C_icon_vs, C_icon_time, C_icon_cog, C_icon_competence_absent, C_icon_entreprise, C_icon_reply, C_icon_pencil,
    C_icon_search, C_icon_eleve, C_icon_velmo_permanence, C_icon_alternance, C_icon_percent, C_icon_list, C_icon_bell,
    C_icon_livret_competence, C_icon_medkit, C_icon_sens_interdit, C_icon_fiche_t_vide, C_icon_fiche_T, C_icon_bullhorn,
    C_icon_ballon_foot, C_icon_comment_vide, C_icon_fleche_num_bas, C_icon_fleche_num_gauche,
    C_icon_fiche_cours_partage,
    // Tool bar, folding, levels, search, drag.
    C_icon_wrench, C_icon_trash, C_icon_fleche_num, C_icon_cumul_liste, C_icon_copier_liste, C_icon_coller_liste,
    C_icon_chevron_up, C_icon_chevron_down, C_icon_exchange, C_icon_fleche_droite, C_icon_random, C_icon_signin,
    C_icon_signout, C_icon_bug, C_icon_calendar};

TEST(PoliceIcones, ChaqueGlypheDemandeADessinEtLesAutresLaMarqueDAttente) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  const QRawFont brute = QRawFont::fromFont(PoliceOrvaFont(100));
  // Glyph 0 is .notdef, the one a font shows for a character it does not map. Its outline serves
  // as the reference for the placeholder.
  const QPainterPath attente = brute.pathForGlyph(0);
  ASSERT_FALSE(attente.isEmpty()) << ".notdef montre la marque d'attente";
  // A code may be mapped in the font and still carry the placeholder's outline, so
  // supportsCharacter would not be enough. A drawing counts only if the code gives one glyph,
  // other than glyph 0, whose path differs from the placeholder's.
  const auto dessine = [&brute, &attente](uint32_t code) {
    const QList<quint32> indices = brute.glyphIndexesForString(QString(QChar(static_cast<char16_t>(code))));
    return indices.size() == 1 && indices[0] != 0 && brute.pathForGlyph(indices[0]) != attente;
  };
  for (const uint32_t code : kGlyphesDessinesRequis) EXPECT_TRUE(dessine(code)) << std::hex << code;
  const QStringList demandes = LignesDonnees(OV_INVENTAIRE_GLYPHES);
  // With an empty inventory the next loop would pass without checking anything.
  EXPECT_FALSE(demandes.isEmpty()) << OV_INVENTAIRE_GLYPHES;
  for (const QString& ligne : demandes) EXPECT_TRUE(dessine(CodeDeLigne(ligne))) << ligne.toStdString();
  // A code point without drawing shows the placeholder, never nothing.
  size_t enAttente = 0;
  for (const TypeCodeOrvaFont& c : kCodesOrvaFont) enAttente += dessine(c.Code) ? 0 : 1;
  // At least one code of the table must still show the placeholder. This expectation has to change
  // on the day the last of them gets its own drawing.
  EXPECT_GT(enAttente, 0u);
}

TEST(PoliceIcones, UnGlypheAbsentNeSAfficheJamais) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  // This code lies below the table's first one, 0xE900. The assertion further down confirms that
  // the icon font does not hold it, without which the rest of the test would prove nothing.
  constexpr uint32_t kAbsent = 0xE0FF;
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setPixelSize(32);
  ASSERT_FALSE(QRawFont::fromFont(police).supportsCharacter(kAbsent));
  EXPECT_FALSE(GlypheDansPoliceIcones(kAbsent));
  EXPECT_TRUE(GlypheDansPoliceIcones(C_icon_cog));
  const char32_t melange[] = {kAbsent, C_icon_cog, U'A'};
  // melange + 1 with a length of 2 is the same text without its first character: the cog and the
  // letter A, in their order.
  EXPECT_EQ(CaracteresAffichables(QString::fromUcs4(melange, 3)), QString::fromUcs4(melange + 1, 2))
      << "le code absent part, le texte ordinaire reste";

  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the image before the
    // comparison.
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    const char32_t absent = kAbsent;
    DessinerGlyphe(peintre, image.rect(), QString::fromUcs4(&absent, 1), kAlignementCentre, kAlignementCentre);
  }
  EXPECT_EQ(image, [] {
    QImage vide(32, 32, QImage::Format_ARGB32);
    vide.fill(Qt::transparent);
    return vide;
  }()) << "rien d'une autre police";
}

TEST(PoliceIcones, LesCadenasSeDessinentSansLaPolice) {
  for (const uint32_t code : {C_icon_lock, C_icon_unlock}) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    DessinerGlypheDeSecours(peintre, image.rect(), code, Qt::black);
    // Ended by hand because the pixels are read while the painter is still in scope.
    peintre.end();
    // The body fills the lower middle; the corners stay empty.
    EXPECT_GT(qAlpha(image.pixel(16, 22)), 200) << code;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << code;
  }
  EXPECT_FALSE(EstGlypheDessinable(C_icon_cog));
}

TEST(PoliceIcones, BoutonAGlyphesEtEtats) {
  TOvFlatBoutonImage bouton;
  // The first pair is for the raised button, the second for the pressed one. An invalid QColor
  // stands for "no colour given" and falls back to the theme's.
  bouton.SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor(Qt::red));
  bouton.SetHints(u"Verrouiller"_qs, u"Déverrouiller"_qs);
  EXPECT_EQ(bouton.Glyph(), C_icon_unlock);
  EXPECT_EQ(bouton.toolTip(), u"Verrouiller"_qs);
  // No colour of its own: the glyph colour of the theme.
  EXPECT_EQ(bouton.CouleurGlyphe(), CouleurQt(CouleurGlyphe(true)));
  bouton.SetGroupIndex(1);
  bouton.SetDown(true);
  EXPECT_TRUE(bouton.GetDown());
  EXPECT_EQ(bouton.Glyph(), C_icon_lock);
  EXPECT_EQ(bouton.CouleurGlyphe(), QColor(Qt::red));
  EXPECT_EQ(bouton.toolTip(), u"Déverrouiller"_qs);
  // A toggle that may be all up: a click lets it up again.
  bouton.SetAllowAllUp(true);
  bouton.click();
  EXPECT_FALSE(bouton.GetDown());
  EXPECT_EQ(bouton.toolTip(), u"Verrouiller"_qs);
  Qt::MouseButton appuye = Qt::NoButton;
  // The handler writes to a local by reference, and sendEvent delivers at once, so the button
  // pressed is known as soon as the call returns.
  bouton.SurMouseDown = [&appuye](Qt::MouseButton b) { appuye = b; };
  QMouseEvent droit(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&bouton, &droit);
  EXPECT_EQ(appuye, Qt::RightButton);
  bouton.SetTabStop(false);
  EXPECT_EQ(bouton.focusPolicy(), Qt::NoFocus);
  // Naming a picture takes the glyph's place: the code goes back to 0.
  bouton.SetResourceName(u"CocheVerte"_qs);
  EXPECT_EQ(bouton.Glyph(), 0u);
  bouton.SetButtonStates(bs1Etat);
  ASSERT_NE(bouton.ImageEtat(FBITI_Normal), nullptr);
  // The size is compared in device-independent pixels, so it holds at other screen scales: at 1.5,
  // a picture of 24 real pixels carrying that ratio still counts as 16.
  EXPECT_EQ(bouton.ImageEtat(FBITI_Normal)->Image().deviceIndependentSize().toSize(), QSize(16, 16));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The three buttons belong to the parent widget, which deletes them at the end of the test.
// Pressing one lets up the others of its group index only, and a click on the pressed one raises
// it only once SetAllowAllUp(true) has been called.
TEST(PoliceIcones, BoutonsGroupesEtDescripteurs) {
  QWidget parent;
  auto* a = new TOvFlatBoutonImage(&parent);
  auto* b = new TOvFlatBoutonImage(&parent);
  auto* seul = new TOvFlatBoutonImage(&parent);
  a->SetGroupIndex(3);
  b->SetGroupIndex(3);
  seul->SetGroupIndex(4);
  a->SetDown(true);
  seul->SetDown(true);
  b->click();
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown()) << "un seul enfoncé par groupe";
  EXPECT_TRUE(seul->GetDown()) << "autre groupe";
  b->click();
  EXPECT_TRUE(b->GetDown()) << "sans AllowAllUp il reste enfoncé";
  b->SetAllowAllUp(true);
  b->click();
  EXPECT_FALSE(b->GetDown());

  // Here each state's glyph and colour travel together in one descriptor. Button a was let up by
  // the click on b, so the raised descriptor shows first.
  a->SetInfoChars(TypeInfoChar::CreateBasic(C_icon_unlock, clNone, efsNormal, rNormal),
                  TypeInfoChar::CreateBasic(C_icon_lock, clRed, efsNormal, rNormal));
  EXPECT_EQ(a->Glyph(), C_icon_unlock);
  EXPECT_EQ(a->CouleurGlyphe(), CouleurQt(CouleurGlyphe(true))) << "clNone: la couleur par défaut";
  a->SetDown(true);
  EXPECT_EQ(a->Glyph(), C_icon_lock);
  EXPECT_EQ(a->CouleurGlyphe(), QColor(Qt::red));
  a->SetAutoRepeat(true);
  EXPECT_TRUE(a->AutoRepeat());
  // The size is fixed at 40 by 40, which leaves the ratio as the only thing that changes between
  // the two widths.
  a->SetAutoSize(false);
  a->resize(40, 40);
  a->SetOrvaFontRatio(rGrand);
  const int grand = a->RectImage().width();
  a->SetOrvaFontRatio(rPetit);
  EXPECT_LT(a->RectImage().width(), grand);
}

}  // namespace
}  // namespace orvane
