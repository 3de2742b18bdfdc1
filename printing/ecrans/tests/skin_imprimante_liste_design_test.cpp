/*
 * Checks the print settings panel by setting its properties and looking up its child controls by
 * object name. Most tests never show the panel, so they read the controls' own hidden and enabled
 * states, and some call Loaded by hand before looking at the lists. The later tests follow the
 * callbacks of the transfer panel, which may be answered by an event, by a handler object or by a
 * default. The last one places the panel in its form and checks that the form takes the panel's
 * ideal height.
 */
#include "printing/ecrans/skin_imprimante_liste_design.h"

#include "testing/ecrans/evenements_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/image_png.h"

#include <QPixmap>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using TPanneau = TOvSkinImprimanteListeDesign;

// Uses isHidden and not isVisible: in a panel that was never shown, isVisible is false for every
// child, while isHidden tells only whether the child itself was hidden. A name that is not found
// fails the test and counts as not shown, without the null pointer being used.
bool Montre(const TPanneau& panneau, const QString& nom) {
  const auto* controle = panneau.findChild<QWidget*>(nom);
  EXPECT_NE(controle, nullptr) << nom.toStdString();
  return controle && !controle->isHidden();
}

TEST(PanneauImpression, ProprietesMontrentEtCachentLesParties) {
  // A row applies its settings to a fresh panel and lists only the controls it is about; controls
  // left out are not checked.
  struct Cas {
    const char* nom;
    std::function<void(TPanneau&)> regler;
    std::map<QString, bool> parties;
  };
  const std::vector<Cas> cas = {
      {"défauts",
       [](TPanneau&) {},
       {{u"CadreMMP"_qs, true},
        {u"GBRessAImprimer"_qs, true},
        {u"PanelDetailRessAImprimer"_qs, false},
        {u"CBUnDocumentParRessource"_qs, false},
        {u"PDFPanelDocParRess"_qs, false},
        {u"EmailCBApercu"_qs, true},
        {u"AdapterLisibiliteNoirEtBlanc"_qs, false},
        {u"GBContenu"_qs, false},
        {u"PanelBoutons"_qs, true},
        {u"BoutonPrint"_qs, true},
        {u"BoutonFormatImpression"_qs, false},
        {u"RBSortieIcal"_qs, false},
        {u"RBSortieMaileva"_qs, false},
        {u"EmailCBAvecIcal"_qs, false}}},
      {"sans orientation",
       [](TPanneau& p) { p.SetAvecChoixOrientation(false); },
       {{u"GBOrientation"_qs, false}, {u"CadreMMP"_qs, true}}},
      {"sans marges",
       [](TPanneau& p) { p.SetAvecChoixMarges(false); },
       {{u"GBMarges"_qs, false}, {u"CadreMMP"_qs, true}}},
      {"sans police, orientation ni marges",
       [](TPanneau& p) {
         // CadreMMP surrounds several choices and goes only when police, orientation and margins
         // are all gone. The two rows above remove one of them and still expect the frame.
         p.SetAvecChoixPolice(false);
         p.SetAvecChoixOrientation(false);
         p.SetAvecChoixMarges(false);
       },
       {{u"CadreMMP"_qs, false}}},
      {"sans données", [](TPanneau& p) { p.SetAvecChoixDonnees(false); }, {{u"GBRessAImprimer"_qs, false}}},
      {"sans cible", [](TPanneau& p) { p.SetAvecChoixCible(false); }, {{u"GBSortieImpression"_qs, false}}},
      {"sans titre de page",
       [](TPanneau& p) { p.SetAvecChoixInfosPageTitreDePage(false); },
       {{u"PanelTitrePage"_qs, false}, {u"PanelEntete"_qs, true}, {u"GBTitrePage"_qs, true}}},
      {"sans en-tête, titre ni pied",
       [](TPanneau& p) {
         // The same rule holds for GBTitrePage: it stays while only the page title is removed, and
         // disappears once header, title and footer are all off.
         p.SetAvecChoixInfosPageEntete(false);
         p.SetAvecChoixInfosPageTitreDePage(false);
         p.SetAvecChoixInfosPagePiedDePage(false);
       },
       {{u"GBTitrePage"_qs, false}}},
      {"sans onglets", [](TPanneau& p) { p.SetAvecOnglets(false); }, {{u"PageControle"_qs, false}}},
      {"sans boutons", [](TPanneau& p) { p.SetBoutonsVisible(0); }, {{u"PanelBoutons"_qs, false}}},
      {"fermer et gestion",
       [](TPanneau& p) {
         // The set replaces the previous one instead of adding to it: BoutonPrint is shown by
         // default and must be hidden here, since the set does not name it. A set of 0, in the row
         // above, hides the whole button panel.
         p.SetBoutonsVisible(BoutonsDe({BoutonFermer, BoutonFormatImpression}));
       },
       {{u"PanelBoutons"_qs, true},
        {u"BoutonQuitter"_qs, true},
        {u"BoutonPreview"_qs, false},
        {u"BoutonPrint"_qs, false},
        {u"BoutonFormatImpression"_qs, true}}},
      {"un document par ressource",
       [](TPanneau& p) {
         // Two properties are set together, so this row shows that the three controls appear but
         // not which property governs which.
         p.SetAffichageUnDocumentParRessource(true);
         p.SetAffichagePDFUnDocumentParRessource(true);
       },
       {{u"CBUnDocumentParRessource"_qs, true},
        {u"PDFPanelDocParRess"_qs, true},
        {u"PDFCBUnDocumentParRessource"_qs, true}}},
      {"sans aperçu dans le mail",
       [](TPanneau& p) { p.SetAffichageEmailApercuDansLeCorpsDuMail(false); },
       {{u"EmailCBApercu"_qs, false}, {u"EmailCBAjusterDansEditeur"_qs, false}}},
      {"lisibilité",
       [](TPanneau& p) { p.SetAffichageAdapterLisibiliteNoirEtBlanc(true); },
       {{u"AdapterLisibiliteNoirEtBlanc"_qs, true}}},
      {"contenu", [](TPanneau& p) { p.SetContenu_Affichage(true); }, {{u"GBContenu"_qs, true}}},
      {"détail des ressources",
       [](TPanneau& p) { p.SetB_DetailRessources(true); },
       {{u"PanelDetailRessAImprimer"_qs, true},
        {u"LabelTitreDetailRessources"_qs, true},
        {u"LabelDetailRessources"_qs, true}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TPanneau panneau;
    c.regler(panneau);
    for (const auto& [nom, montre] : c.parties) EXPECT_EQ(Montre(panneau, nom), montre) << nom.toStdString();
  }
}

// Hidden tabs remain in the tab control, so positions do not move: the content tab is always at
// index 1 and the other options at index 3, whatever else is shown. At the start only the first of
// the five is visible.
TEST(PanneauImpression, OngletsSelonLesProprietes) {
  TPanneau panneau;
  const auto onglets = [&panneau] {
    std::vector<bool> visibles;
    for (int32_t n = 0; n < panneau.PageControle()->count(); ++n)
      visibles.push_back(panneau.PageControle()->isTabVisible(n));
    return visibles;
  };
  EXPECT_EQ(onglets(), (std::vector<bool>{true, false, false, false, false}));
  panneau.SetContenu_Affichage(true);
  panneau.SetOptions2_Affichage(true);
  EXPECT_EQ(onglets(), (std::vector<bool>{true, true, false, true, false}));
  EXPECT_EQ(panneau.PageControle()->tabText(3), u"Autres options"_qs);
}

// The left margin separates the orientation box from the font box beside it; once the font choice
// is removed, the margin must drop to 0.
TEST(PanneauImpression, SansPoliceLOrientationPerdSaMargeGauche) {
  TPanneau panneau;
  auto* orientation = panneau.findChild<QWidget*>(u"GBOrientation"_qs);
  EXPECT_GT(Margins(orientation).Left, 0);
  panneau.SetAvecChoixPolice(false);
  EXPECT_EQ(Margins(orientation).Left, 0);
}

// The pictures of the panel are drawn: the orientations at their natural
// size (upright and on its side), the printer's settings on its button.
TEST(PanneauImpression, ImagesDesOrientationsEtDesParametres) {
  TPanneau panneau;
  const QPixmap portrait = panneau.findChild<TOvLabel*>(u"ImagePortrait"_qs)->pixmap();
  const QPixmap paysage = panneau.findChild<TOvLabel*>(u"ImagePaysage"_qs)->pixmap();
  EXPECT_GT(portrait.height(), portrait.width());
  EXPECT_GT(paysage.width(), paysage.height());
  EXPECT_TRUE(RessourceImageExiste(u"ImpParametres"_qs));
}

// Sizes stay within 1 to 40, and a setting of 0 or 41 is ignored, as is a minimum of 40. When the
// bounds cross, the one set second gives way: maximum 12 then minimum 20 ends at 12 and 12,
// minimum 15 then maximum 5 at 15 and 15. The list holds every size between them, so 6 to 20 makes
// 15 entries, and 8 is selected if present, else the first.
TEST(PanneauImpression, BornesDesTaillesDePolice) {
  struct Cas {
    std::vector<std::pair<bool, int32_t>> reglages;  // (minimum, size)
    int32_t min, max;
    QString premiere, selection;
    int nombre;
  };
  const std::vector<Cas> cas = {
      {{}, 1, 40, u"1"_qs, u"8"_qs, 40},
      {{{true, 0}, {true, 40}, {false, 0}, {false, 41}}, 1, 40, u"1"_qs, u"8"_qs, 40},
      {{{true, 10}, {false, 12}}, 10, 12, u"10"_qs, u"10"_qs, 3},
      {{{true, 6}, {false, 20}}, 6, 20, u"6"_qs, u"8"_qs, 15},
      {{{false, 12}, {true, 20}}, 12, 12, u"12"_qs, u"12"_qs, 1},
      {{{true, 15}, {false, 5}}, 15, 15, u"15"_qs, u"15"_qs, 1},
  };
  for (const Cas& c : cas) {
    // Puts both bounds into one number for the trace: 10 and 12 give 1012.
    SCOPED_TRACE(c.min * 100 + c.max);
    TPanneau panneau;
    // Loaded runs before the bounds are set, so the list of sizes has to follow changes made after
    // loading.
    panneau.Loaded();
    for (const auto& [minimum, taille] : c.reglages)
      minimum ? panneau.SetTailleFontMin(taille) : panneau.SetTailleFontMax(taille);
    EXPECT_EQ(panneau.TailleFontMin(), c.min);
    EXPECT_EQ(panneau.TailleFontMax(), c.max);
    auto* tailles = panneau.findChild<TOvComboBox*>(u"ETailleFont"_qs);
    EXPECT_EQ(tailles->count(), c.nombre);
    EXPECT_EQ(tailles->itemText(0), c.premiere);
    EXPECT_EQ(tailles->currentText(), c.selection);
  }
}

TEST(PanneauImpression, CopiesTrieesEtLisibiliteActivees) {
  TPanneau panneau;
  panneau.Loaded();
  auto* copies = panneau.findChild<TOvComboBox*>(u"ELabelCopies"_qs);
  auto* triees = panneau.findChild<QWidget*>(u"CopiesTriees"_qs);
  ASSERT_EQ(copies->count(), 50);
  EXPECT_EQ(copies->itemText(49), u"50"_qs);
  // Index 0 means one copy, so index 49 is 50 copies. Collating makes sense from two copies on,
  // hence the box is enabled at index 1 and disabled again at index 0.
  EXPECT_EQ(copies->currentIndex(), 0);
  EXPECT_FALSE(triees->isEnabled());
  copies->setCurrentIndex(1);
  EXPECT_TRUE(triees->isEnabled());
  copies->setCurrentIndex(0);
  EXPECT_FALSE(triees->isEnabled());

  auto* noirEtBlanc = panneau.findChild<TOvCheckBox*>(u"ImpressionNoirEtBlanc"_qs);
  auto* lisibilite = panneau.findChild<QWidget*>(u"AdapterLisibiliteNoirEtBlanc"_qs);
  // The readability option needs two conditions at once, black and white checked and its display
  // property on. Checking the box alone leaves it disabled; adding the property enables it;
  // unchecking the box disables it again.
  noirEtBlanc->SetChecked(true);
  EXPECT_FALSE(lisibilite->isEnabled());
  panneau.SetAffichageAdapterLisibiliteNoirEtBlanc(true);
  EXPECT_TRUE(lisibilite->isEnabled());
  noirEtBlanc->SetChecked(false);
  EXPECT_FALSE(lisibilite->isEnabled());
}

// The ideal height is checked by differences from the complete panel, not by fixed values, because
// heights may vary with fonts and style. Each removed part must take away exactly its own height
// and margins.
TEST(PanneauImpression, HauteurIdealeSelonLesPartiesEtLesOnglets) {
  TPanneau panneau;
  const int32_t complete = panneau.HauteurIdeale();
  // Margins count only for a control aligned with margins; otherwise the layout ignores them and
  // the plain height is the space taken.
  const auto hauteur = [](const QWidget* w) {
    const orvane::TMarges m = Margins(w);
    return w->height() + (AlignWithMargins(w) ? m.Top + m.Bottom : 0);
  };
  const int32_t boutons = hauteur(panneau.findChild<QWidget*>(u"PanelBoutons"_qs));
  const int32_t donnees = hauteur(panneau.findChild<QWidget*>(u"GBRessAImprimer"_qs));
  // Lower limits on the measured parts: with heights near 0, the subtractions below would hold
  // even if removing a part changed nothing.
  EXPECT_GE(boutons, 30);
  EXPECT_GE(donnees, 45);

  panneau.SetBoutonsVisible(0);
  EXPECT_EQ(panneau.HauteurIdeale(), complete - boutons);
  panneau.SetAvecChoixDonnees(false);
  EXPECT_EQ(panneau.HauteurIdeale(), complete - boutons - donnees);
  panneau.SetAvecOnglets(false);
  const int32_t sansOnglets = panneau.HauteurIdeale();
  EXPECT_LT(sansOnglets, complete - boutons - donnees);
  // The tabs must be back before the layout parts are removed, as the rest of the test compares
  // the heights of the tabs' contents.
  panneau.SetAvecOnglets(true);
  // The content tab (its 190-high box) is taller than the layout tab once the layout parts go.
  panneau.SetAvecChoixPolice(false);
  panneau.SetAvecChoixOrientation(false);
  panneau.SetAvecChoixMarges(false);
  panneau.SetAvecChoixInfosPageEntete(false);
  panneau.SetAvecChoixInfosPageTitreDePage(false);
  panneau.SetAvecChoixInfosPagePiedDePage(false);
  const int32_t miseEnPageVide = panneau.HauteurIdeale();
  // Even with an empty layout tab, the tab control still takes some height of its own, so the
  // panel stays taller than without tabs.
  EXPECT_GT(miseEnPageVide, sansOnglets);
  panneau.SetContenu_Affichage(true);
  // The tab area follows its tallest page. The emptied layout tab adds nothing, so showing the
  // content tab raises the height by exactly its 190.
  EXPECT_EQ(panneau.HauteurIdeale(), miseEnPageVide + 190);
}

TEST(PanneauImpression, SansImprimanteAucune) {
  QTemporaryDir vide;
  const QByteArray precedent = qgetenv("CUPS_SERVER");
  // Points the CUPS client at a socket that does not exist in a new empty directory, so no printer
  // is found whatever the machine has. It must be set before the panel is created, which looks up
  // the printer name.
  qputenv("CUPS_SERVER", (vide.path() + u"/cups.sock"_qs).toLocal8Bit());
  TPanneau panneau;
  // The environment belongs to the whole process, so it is put back at once, before any check.
  // qgetenv gives an empty value for a variable that is unset, and in that case the variable is
  // removed rather than set to empty.
  if (precedent.isEmpty())
    qunsetenv("CUPS_SERVER");
  else
    qputenv("CUPS_SERVER", precedent);
  auto* nom = panneau.findChild<TOvLabel*>(u"LabelImp2"_qs);
  EXPECT_EQ(nom->text(), u"Aucune"_qs);
  EXPECT_EQ(nom->toolTip(), u"Aucune"_qs);
}

// The default handler of the transfer panel: records each call.
class TGestionEssai : public TObjetInterfacable, public IGestionTransfertImpression {
 public:
  TGestionEssai() : TObjetInterfacable(true) {}
  void ListeChange(TOvSkinTransfert*) override { Appels.append(u"liste"_qs); }
  // Answers false, like the two button methods below, because the panel's answer without any
  // handler is true; a false result therefore proves that the handler was asked.
  bool RequetePassage(TOvSkinTransfert*, Cardinal element) override {
    Appels.append(u"passage %1"_qs.arg(element));
    return false;
  }
  bool AutoriserBoutonBas(TOvSkinTransfert*) override {
    Appels.append(u"bas"_qs);
    return false;
  }
  bool AutoriserBoutonHaut(TOvSkinTransfert*) override {
    Appels.append(u"haut"_qs);
    return false;
  }
  // The two drag texts are returned but not recorded, so they do not appear in the expected list
  // of calls.
  QString InfoDragOrigine(TOvSkinTransfert*, int32_t, int32_t) override { return u"origine"_qs; }
  QString InfoDragDestination(TOvSkinTransfert*, int32_t, int32_t) override { return u"destination"_qs; }
  void DimensionnerColonnes(TOvSkinTransfert*) override { Appels.append(u"colonnes"_qs); }
  QStringList Appels;

 protected:
  // Offers the handler interface first and leaves every other identifier to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionTransfertImpression>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Three levels are compared: with nothing set, everything is allowed and the drag text is empty;
// with a handler, its answers are used; with events as well, an assigned event replaces the
// handler for that call only. The handler stays installed in the third case, which is what lets
// the unassigned callbacks still reach it.
TEST(PanneauImpression, RappelsDuPanneauDeTransfert) {
  enum class Source { Aucune, Gestion, Evenements };
  for (const Source source : {Source::Aucune, Source::Gestion, Source::Evenements}) {
    SCOPED_TRACE(static_cast<int>(source));
    TPanneau panneau;
    IPtr<TGestionEssai> gestion = Creer<TGestionEssai>();
    QStringList evenements;
    if (source != Source::Aucune) panneau.SetGestionTransfert(gestion.get());
    if (source == Source::Evenements) {
      panneau.OnEdtSelectionListeChange = [&](QObject* s, TOvSkinTransfert* t) {
        // A question mark is recorded when the sender is not the panel or the argument not its
        // transfer control, which makes the later comparison fail.
        evenements.append(s == &panneau && t == panneau.Transfert() ? u"liste"_qs : u"?"_qs);
      };
      panneau.OnEdtSelectionSurRequetePassage = [&](QObject*, TOvSkinTransfert*, Cardinal e) {
        evenements.append(u"passage %1"_qs.arg(e));
        // True for element 4, the one requested below, and so the opposite of the handler's
        // answer.
        return e == 4;
      };
      panneau.OnEdtSelectionSurAutoriserBoutonBas = [&](QObject*, TOvSkinTransfert*) { return false; };
      // The up button answers true and the down button false. Since the handler would also say
      // false for down, it is the absence of "bas" from its list of calls that shows the event was
      // used.
      panneau.OnEdtSelectionSurAutoriserBoutonHaut = [&](QObject*, TOvSkinTransfert*) { return true; };
    }
    TOvSkinTransfert* t = panneau.Transfert();
    // The callbacks are called as the transfer control would call them, so no list has to be
    // filled and no mouse simulated.
    t->OnListeChange(t);
    const bool passe = t->SurRequetePassage(t, 4, TypeRequete::SelecVersDest);
    const bool bas = t->SurAutoriserBoutonBas(t);
    const bool haut = t->SurAutoriserBoutonHaut(t);
    const QString origine = t->SurInfoDragOrigine(t, 0, 1);
    t->SurDimensionnerColonnes(t);
    switch (source) {
      case Source::Aucune:
        EXPECT_TRUE(passe && bas && haut);
        EXPECT_EQ(origine, QString());
        break;
      case Source::Gestion:
        EXPECT_FALSE(passe || bas || haut);
        EXPECT_EQ(gestion->Appels, (QStringList{u"liste"_qs, u"passage 4"_qs, u"bas"_qs, u"haut"_qs, u"colonnes"_qs}));
        EXPECT_EQ(origine, u"origine"_qs);
        break;
      case Source::Evenements:
        EXPECT_TRUE(passe);
        EXPECT_FALSE(bas);
        EXPECT_TRUE(haut);
        EXPECT_EQ(evenements, (QStringList{u"liste"_qs, u"passage 4"_qs}));
        // The value callbacks and the notification still go to the handler.
        EXPECT_EQ(gestion->Appels, QStringList{u"colonnes"_qs});
        EXPECT_EQ(origine, u"origine"_qs);
        break;
    }
  }
}

TEST(PanneauImpression, ContenuDefiniAuChargement) {
  TPanneau panneau;
  TOvSkinTransfert* recu = nullptr;
  // Assigned before show, because the content is requested while the panel loads; pending events
  // are then processed before the result is read.
  panneau.OnDefinirContenuListe = [&recu](QObject*, TOvSkinTransfert* t) { recu = t; };
  panneau.show();
  test::TraiterEvenements();
  EXPECT_EQ(recu, panneau.Transfert());
  EXPECT_GT(panneau.findChild<TOvComboBox*>(u"EFont"_qs)->count(), 0);
}

TEST(PanneauImpression, LaFicheSAjusteAuPanneau) {
  TOvSkinFormImpression fiche(nullptr, u"Liste"_qs, nullptr);
  EXPECT_EQ(fiche.PanneauImpression(), nullptr);
  // Starts at a height of 900, so the adjustment is visible when the form is shown.
  fiche.resize(700, 900);
  // The form is the parent and deletes the panel. It also finds it by itself: the accessor gives
  // null before this line and the panel after it.
  auto* panneau = new TPanneau(&fiche);
  SetAlign(panneau, alTop);
  SetAlignWithMargins(panneau, true);
  panneau->SetAvecOnglets(false);
  EXPECT_EQ(fiche.PanneauImpression(), panneau);
  fiche.show();
  test::TraiterEvenements();
  // Space above the panel, its ideal height and its bottom margin make up the form's height. The
  // panel then passes from alTop to alClient, so that it fills the form from there on.
  EXPECT_EQ(fiche.height(), panneau->y() + panneau->HauteurIdeale() + Margins(panneau).Bottom);
  EXPECT_EQ(Align(panneau), alClient);
  fiche.hide();
}

}  // namespace
}  // namespace orvane::impression
