// The About box: its texts, pictures and contact block filled from the
// identity, the product's names and the assistance's contact record; its
// layout rules; its links, which open only web and mail addresses.
#include "ui/forms/dialogues/a_propos.h"

#include "application/identite/information_application_programme.h"
#include "application/messages/assistance_a_propos.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/information_application_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvane {
namespace {

// The assistance's record and legal notices, recorded.
class TAssistanceEssai : public TObjetInterfacable, public IAssistanceAPropos {
 public:
  TAssistanceEssai() : TObjetInterfacable(true) {}
  // Answers whatever the test last stored in infos, so a test can change the record between two
  // boxes.
  TypeInfosOrvane GetInfosOrvane(IInformationApplication*) override { return infos; }
  void AfficherMentionsLegales(int32_t mode, const QString& nom) override {
    // Kept as "mode name", the form that Liens compares with "4 Console".
    mentions.push_back(QString::number(mode) + u' ' + nom);
  }
  TypeInfosOrvane infos;
  QStringList mentions;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAssistanceAPropos>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class APropos : public testing::Test {
 protected:
  // The record is uneven on purpose: a first address line of blanks only, a site in capitals with
  // its scheme, and no fax number. TextesImagesEtContact checks what the box makes of each.
  void SetUp() override {
    assistance->infos.Nom = u"Orvane"_qs;
    assistance->infos.Adresse1 = u"  "_qs;
    assistance->infos.Adresse2 = u"1 rue des Écoles"_qs;
    assistance->infos.Telephone = u"01 02 03 04 05"_qs;
    assistance->infos.SiteWEB = u"HTTP://WWW.exemple.fr"_qs;
    assistance->infos.AdresseMailSAV[POV_NONASSIGNE] = u"contact@exemple.fr"_qs;
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IAssistanceAPropos::IID, service);
  }
  // The dictionary outlives the fixture, so the service must be withdrawn before the next test.
  // SansIAProposDe withdraws it itself, and the removal then runs a second time here.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IAssistanceAPropos::IID); }

  // The raw pointer lets the tests edit the record, while service below holds the reference. The
  // order of the two members matters, as service is initialised from this one.
  TAssistanceEssai* const assistance = Creer<TAssistanceEssai>();
  const IPtr<IAssistanceAPropos> service{assistance};
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3});
};

// Goes through the whole prepared box without showing it, which is why visibility is tested with
// isHidden and not isVisible: the latter would be false for every child of an unshown window.
TEST_F(APropos, TextesImagesEtContact) {
  TFicheAProposDeTremline boite;
  EXPECT_EQ(boite.SlotSkin(), 1);
  boite.Preparer(identite.get(), 0, 0, 3);
  EXPECT_EQ(boite.windowTitle(), u"A propos"_qs);
  EXPECT_EQ(boite.BtnFermer()->text(), u"Fermer"_qs);
  EXPECT_TRUE(boite.NomApplication().startsWith(identite->TitreComplet()));
  EXPECT_TRUE(boite.LabelNomApplication()->font().bold());
  EXPECT_EQ(boite.NomBanniere(), u"AProposBaseVelmo"_qs);
  EXPECT_EQ(boite.NomIcone(), u"IconeLogoVelmo"_qs);
  EXPECT_FALSE(boite.Banniere()->isHidden());
  EXPECT_FALSE(boite.IconeProduit()->isHidden());
  EXPECT_EQ(boite.Copyright()->text(), u"\u00A9 Orvane"_qs);
  EXPECT_FALSE(boite.Copyright()->wordWrap());
  // A French distribution shows no flag.
  EXPECT_TRUE(boite.Drapeau()->isHidden());
  EXPECT_EQ(boite.LabelContact(u"Commentaires"_qs)->text(), u"Pour toute information, veuillez contacter :"_qs);
  EXPECT_EQ(boite.LabelContact(u"Societe"_qs)->text(), u"Orvane"_qs);
  EXPECT_TRUE(boite.LabelContact(u"Societe"_qs)->font().bold());
  EXPECT_EQ(boite.ValeurContact(u"Tél :"_qs), u"01 02 03 04 05"_qs);
  EXPECT_TRUE(boite.LabelContact(u"LabelNoTelephone"_qs)->font().bold());
  // The record has no fax number, so the row's value is empty.
  EXPECT_EQ(boite.ValeurContact(u"Fax :"_qs), QString());
  // The address is displayed without its scheme and with a lower-case www; Liens checks that the
  // scheme comes back on opening.
  EXPECT_EQ(boite.ValeurContact(u"Site web :"_qs), u"www.exemple.fr"_qs);
  EXPECT_EQ(boite.ValeurContact(u"E-mail :"_qs), u"contact@exemple.fr"_qs);
  EXPECT_EQ(boite.LabelContact(u"LabelWebML"_qs)->text(), u"Crédits aux composants Open Source"_qs);
  // These three labels are the clickable ones, and must look like links.
  for (const char16_t* lien : {u"LabelWeb", u"LabelEMail", u"LabelWebML"})
    EXPECT_EQ(boite.LabelContact(QString::fromUtf16(lien))->LblStyle(), lHyperText);
  // The empty first address line is hidden, the second moved up into its place.
  EXPECT_TRUE(boite.LabelContact(u"LabelAdresse1"_qs)->isHidden());
  // The first line holds blanks, not an empty string, so this also checks that blanks count as no
  // address.
  EXPECT_EQ(boite.LabelContact(u"LabelAdresse2"_qs)->y(), boite.LabelContact(u"LabelAdresse1"_qs)->y());
  // The rows below follow the second line with the usual gap of 5, scaled, so that the hidden line
  // leaves no hole.
  EXPECT_EQ(boite.LabelContact(u"LabelTelephone"_qs)->y(), boite.LabelContact(u"LabelAdresse2"_qs)->y() +
                                                               boite.LabelContact(u"LabelAdresse2"_qs)->height() +
                                                               MettreAEchelle(5));
  // As wide as its sentence and its widest row, plus margins.
  EXPECT_GE(boite.LargeurMin(), boite.LabelContact(u"Commentaires"_qs)->width());
  // The width has a floor of 391, scaled, in addition to what the sentence needs.
  EXPECT_GE(boite.LargeurMin(), MettreAEchelle(391));
  EXPECT_EQ(AdresseWebAPropos(u"http://www.a.fr/http://WWW.b"_qs), u"www.a.fr/www.b"_qs);

  // Any other country shows its flag.
  const IPtr<IInformationApplication> italienne =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3}, ITALIE);
  // Same name and version as the first identity; only the country differs, so the flag can come
  // from nothing else.
  TFicheAProposDeTremline etrangere;
  etrangere.Preparer(italienne.get(), 0, 0, 3);
  EXPECT_FALSE(etrangere.Drapeau()->isHidden());
  EXPECT_FALSE(etrangere.Drapeau()->pixmap().isNull());
}

// The name line is the identity's full title, which already ends with its
// version's label (a version without number: the product alone).
TEST_F(APropos, NomDeLApplicationSelonLIdentite) {
  struct Cas {
    TypeVersion version;
    const char16_t* nom;
  };
  // Only the first number of the version shows: 2024.1.3.7 gives 2024. A leading 0 followed by 1
  // is still a version and gives "VELMO 0", while the default version adds nothing.
  for (const Cas& c : {Cas{TypeVersion{2024, 1, 3, 7}, u"VELMO 2024"}, Cas{TypeVersion{0, 1, 0, 0}, u"VELMO 0"},
                       Cas{TypeVersion{}, u"VELMO"}}) {
    // The real identity class here, not the test one, since its title is what is checked; the
    // application's own name does not appear in the line.
    const IPtr<IInformationApplication> console = Creer<TInformationApplication>(
        u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees, c.version, win64, FRANCE, SEN_Aucune);
    TFicheAProposDeTremline boite;
    boite.Preparer(console.get(), 0, 0, 3);
    EXPECT_EQ(boite.NomApplication(), QString::fromUtf16(c.nom));
  }
}

// The banner holds no blank white block (a place left for a picture): no
// white square a quarter of its height wide anywhere in it.
TEST_F(APropos, BanniereSansCarreBlanc) {
  TFicheAProposDeTremline boite;
  boite.Preparer(identite.get(), 0, 0, 3);
  // Converted to 32 bits per pixel so that each scan line can be read as an array of QRgb below.
  const QImage image = ChargerJPEGRessource(boite.NomBanniere()).Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const int32_t cote = image.height() / 4;
  // With a side of 0 the final check could not pass, and with 1 a single white pixel would fail
  // it.
  ASSERT_GT(cote, 1);
  // Per pixel, the side of the largest white square ending there.
  std::vector<int32_t> precedente(static_cast<size_t>(image.width()) + 1, 0);
  // Two rows are enough, as a cell needs only its left neighbour and the row above. Both have one
  // extra cell at index 0, left at zero, so that the first column needs no special case.
  std::vector<int32_t> courante(precedente.size(), 0);
  int32_t plusGrand = 0;
  for (int32_t y = 0; y < image.height(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int32_t x = 0; x < image.width(); ++x) {
      // Near-white counts as white: each channel only has to exceed 245.
      const bool blanc = qRed(ligne[x]) > 245 && qGreen(ligne[x]) > 245 && qBlue(ligne[x]) > 245;
      const size_t i = static_cast<size_t>(x) + 1;
      // The smallest of the three neighbours limits the square: with 2 above, 1 above to the left
      // and 2 on the left, the side here is 1 + 1 = 2. Any other colour resets it to 0.
      courante[i] = blanc ? 1 + std::min({precedente[i], precedente[i - 1], courante[i - 1]}) : 0;
      plusGrand = std::max(plusGrand, courante[i]);
    }
    // The old row is reused without clearing, since each cell from index 1 on is rewritten before
    // it is read.
    std::swap(precedente, courante);
  }
  EXPECT_LT(plusGrand, cote);
}

// A box that names nothing: no banner, icon, name nor copyright line.
TEST_F(APropos, SansIAProposDe) {
  // Adds nothing to the base class, so what shows is the base box's own behaviour.
  class TSansNoms : public TFicheAProposDe {};
  TSansNoms boite;
  boite.Preparer(identite.get(), 0, 0, 0);
  EXPECT_TRUE(boite.Banniere()->isHidden());
  EXPECT_TRUE(boite.IconeProduit()->isHidden());
  EXPECT_TRUE(boite.NomApplication().isEmpty());
  EXPECT_TRUE(boite.Copyright()->text().isEmpty());
  // Without the assistance: no contact block.
  TSingletonDictionnaireExtensions::SupprimerExtension(IAssistanceAPropos::IID);
  // This box does name its product, so the hidden panel comes from the withdrawn service and not
  // from the kind of box.
  TFicheAProposDeTremline sansContact;
  sansContact.Preparer(identite.get(), 0, 0, 0);
  EXPECT_TRUE(sansContact.PanelPropos()->isHidden());
}

// Works on plain measurements, without a widget: the two columns, the rows moved up for empty
// address lines, and the minimum width.
TEST(CalculerContactAPropos, ColonnesEtLignesMasquees) {
  TypeMesuresContactAPropos m;
  m.Ecart = 5;
  // The widest label, 50, and the widest value, 200, set the columns; the values therefore start
  // at 50 + 5 = 55.
  m.LargeursLibelles = {30, 25, 45, 50, 0};
  m.LargeursValeurs = {80, 0, 120, 90, 200};
  m.Hauts = {100, 120, 140, 160, 180};
  m.HautAdresse2 = 80;
  m.HauteursAdresses = {20, 20};
  m.MargesInformations = 20;
  m.MargesPropos = 16;
  m.LargeurMin = 100;
  struct Cas {
    const char* nom;
    std::array<bool, 2> vides;
    int32_t decalage;
    int32_t hautAdresse2;
  };
  // The rows move up by the heights of the empty lines, 20 or 40 in all, but the second address
  // line moves only when the first is empty: 80 - 20 = 60.
  for (const Cas& c : {Cas{"aucune vide", {false, false}, 0, 80}, Cas{"première vide", {true, false}, 20, 60},
                       Cas{"seconde vide", {false, true}, 20, 80}, Cas{"deux vides", {true, true}, 40, 60}}) {
    SCOPED_TRACE(c.nom);
    m.AdressesVides = c.vides;
    const TypeContactAPropos r = CalculerContactAPropos(m);
    EXPECT_EQ(r.LargeurLibelles, 50);
    EXPECT_EQ(r.LargeurValeurs, 200);
    EXPECT_EQ(r.HautAdresse2, c.hautAdresse2);
    for (size_t i = 0; i < 5; ++i) {
      // With both lines empty, the first row goes from 100 to 60 and the last from 180 to 140.
      EXPECT_EQ(r.Libelles[i], QPoint(0, m.Hauts[i] - c.decalage));
      EXPECT_EQ(r.Valeurs[i], QPoint(55, m.Hauts[i] - c.decalage));
    }
    // V + L + 2g + the margins.
    EXPECT_EQ(r.LargeurMin, 200 + 50 + 10 + 20 + 16);
  }
  // A wider introduction sentence keeps its width.
  m.LargeurMin = 400;
  // The columns need only 296, so the 400 given wins.
  EXPECT_EQ(CalculerContactAPropos(m).LargeurMin, 400);
}

// Stacks the parts from top to bottom and checks each against the bottom of the one before it, so
// a change to one height moves all the following figures.
TEST(CalculerDispositionAPropos, SixEtapes) {
  TypeMesuresAPropos m;
  m.LargeurMin = 400;
  m.M10 = 10;
  m.M5 = 5;
  m.Bandeau = QRect(0, 0, 420, 100);
  m.LargeurImageBandeau = 300;
  m.Drapeau = QSize(24, 16);
  m.HauteurCopyRight = 40;
  m.HauteurInfos = 150;
  m.MargeHautInformations = 10;
  m.MargeBasInformations = 5;
  m.HauteurFermer = 30;
  m.LargeurBouton = 75;
  const TypeDispositionAPropos d = CalculerDispositionAPropos(m);
  // The minimum width with a margin of 10 on both sides, 400 + 2 x 10, which is also the banner's
  // width here.
  EXPECT_EQ(d.LargeurClient, 420);
  // The centred picture's right edge: 420 - (420 - 300 + 1) / 2 = 360.
  EXPECT_EQ(d.Drapeau, QPoint(360 - 24 - 2, 2));
  // Starts right at the banner's bottom edge, 100, without a gap.
  EXPECT_EQ(d.CopyRight, QRect(7, 100, 400, 40));
  // Top: 100 + 40 + a gap of 5. Height: the 150 of the information plus its margins of 10 and 5.
  EXPECT_EQ(d.Propos, QRect(10, 145, 400, 165));
  EXPECT_EQ(d.HauteurInformations, 150);
  // Top: 145 + 165 + 5 = 315, over the full client width.
  EXPECT_EQ(d.Fermer, QRect(0, 315, 420, 30));
  // The button is set against the right edge, less the margin of 10: 335.
  EXPECT_EQ(d.GaucheBouton, 420 - 10 - 75);
  // The close panel ends at 345, and 5 more are left under it.
  EXPECT_EQ(d.HauteurClient, 350);
  // A picture as wide as the banner: the flag at the banner's corner.
  m.LargeurImageBandeau = 420;
  EXPECT_EQ(CalculerDispositionAPropos(m).Drapeau, QPoint(420 - 24 - 2, 2));
  m.LargeurImageBandeau = 0;
  // Without a picture width there is no centred edge to follow, so the flag uses the banner's
  // corner again.
  EXPECT_EQ(CalculerDispositionAPropos(m).Drapeau, QPoint(420 - 24 - 2, 2));
}

// Shown: laid out to its widest part, no longer resizable, the close button
// focused; Escape and the button answer 2.
TEST_F(APropos, AffichageEtFermeture) {
  // One pass closes with the button, the other with Escape; both must give the same answer.
  for (const bool echap : {false, true}) {
    TFicheAProposDeTremline boite;
    boite.Preparer(identite.get(), 0, 0, 0);
    // The starting values of the two flags are the opposite of those expected, so each check
    // depends on what the timer callback read.
    bool focalise = false;
    QSize taille;
    bool redimensionnable = true;
    // ExecuterModal returns only once the box is closed, so the state of the shown box has to be
    // read, and the closing triggered, from a timer that fires inside its loop.
    QTimer::singleShot(100, &boite, [&] {
      focalise = boite.focusWidget() == boite.BtnFermer();
      taille = boite.size();
      redimensionnable = boite.Resizeable();
      if (echap) {
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QApplication::sendEvent(&boite, &touche);
      } else {
        boite.BtnFermer()->click();
      }
    });
    EXPECT_EQ(boite.ExecuterModal(), 2) << echap;
    EXPECT_TRUE(focalise);
    EXPECT_FALSE(redimensionnable);
    // The same rule as in CalculerDispositionAPropos: the minimum width plus a scaled margin of 10
    // on both sides.
    EXPECT_EQ(taille.width(), boite.LargeurMin() + 2 * MettreAEchelle(10));
    EXPECT_GE(boite.PanelPropos()->width(), boite.LabelContact(u"Commentaires"_qs)->width());
    // The panel's bottom plus a scaled 5 is the client height, as with 315 + 30 + 5 = 350 in the
    // computed layout.
    EXPECT_EQ(boite.PanelFermer()->y() + boite.PanelFermer()->height() + MettreAEchelle(5), taille.height());
  }
}

// A click opens the address shown, as an http(s) or mailto: address only;
// the credits open the legal notices of what this build holds, whatever the product.
TEST_F(APropos, Liens) {
  TFicheAProposDeTremline boite;
  QStringList ouverts;
  // Replaces the opener, so that the clicks are recorded and no browser or mail program starts.
  boite.OuvrirAdresse = [&](const QString& a) { ouverts << a; };
  boite.Preparer(identite.get(), 0, 0, 0);
  boite.LabelWebClick();
  boite.LabelMailClick();
  boite.LabelWebMLClick();
  // Two entries for three clicks: the credits go to the assistance, not through the opener.
  EXPECT_EQ(ouverts, (QStringList{u"http://www.exemple.fr"_qs, u"mailto:contact@exemple.fr"_qs}));
  EXPECT_EQ(assistance->mentions, QStringList{u"4 Console"_qs});

  // Another text never reaches the opener.
  assistance->infos.SiteWEB = u"file:///etc/passwd"_qs;
  // A mail address with a query part is refused whole, not cut at the question mark.
  assistance->infos.AdresseMailSAV[POV_NONASSIGNE] = u"a@b.fr?attach=/etc/passwd"_qs;
  // A new box, prepared after the record was changed, so that its labels are filled from the new
  // texts.
  TFicheAProposDeTremline piegee;
  QStringList ouvertsPiege;
  piegee.OuvrirAdresse = [&](const QString& a) { ouvertsPiege << a; };
  piegee.Preparer(identite.get(), 0, 0, 0);
  piegee.LabelWebClick();
  piegee.LabelMailClick();
  // The texts that got through are printed when the check fails.
  EXPECT_TRUE(ouvertsPiege.isEmpty()) << ouvertsPiege.join(u' ').toStdString();
}

TEST(AdressesAOuvrir, SeulementWebEtCourriel) {
  const struct {
    const char16_t* texte;
    const char16_t* web;
    const char16_t* mail;
  } cas[] = {
      {u"www.exemple.fr", u"http://www.exemple.fr", u""},
      {u"WWW.exemple.fr/page?a=1", u"http://www.exemple.fr/page?a=1", u""},
      {u"https://exemple.fr", u"https://exemple.fr", u""},
      {u"http://exemple.fr", u"http://exemple.fr", u""},
      {u"contact@exemple.fr", u"", u"mailto:contact@exemple.fr"},
      {u" contact@exemple.fr ", u"", u"mailto:contact@exemple.fr"},
      {u"/usr/bin/xterm", u"", u""},
      {u"file:///etc/passwd", u"", u""},
      {u"javascript:alert(1)", u"", u""},
      {u"ftp://exemple.fr", u"", u""},
      {u"www.exemple.fr -e x", u"", u""},
      {u"a@b@c", u"", u""},
      {u"a@b.fr?cc=x@y.fr", u"", u""},
      {u"", u"", u""},
  };
  for (const auto& c : cas) {
    const QString texte = QString::fromUtf16(c.texte);
    EXPECT_EQ(AdresseWebAOuvrir(texte), QString::fromUtf16(c.web)) << texte.toStdString();
    EXPECT_EQ(AdresseMailAOuvrir(texte), QString::fromUtf16(c.mail)) << texte.toStdString();
  }
}

}  // namespace
}  // namespace orvane
