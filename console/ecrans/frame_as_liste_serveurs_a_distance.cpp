/*
 * Shows a list of remote servers that is edited in place, and turns each edit into a call on the
 * table that the content and the page both use. The page's constructor lays out the fixed widgets;
 * Initialiser later creates the list, the content and the callbacks, so the methods that can run
 * earlier test the list first. A cell is typed in SaisirArticle and stored in
 * AppliquerEditionCellule; a new address or port also queues Reconstruire as a deferred job.
 * Selection changes come back through TConteneur, and the button and the pop-up find their target
 * with NumeroSelectionUnique.
 */
#include "console/ecrans/frame_as_liste_serveurs_a_distance.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/messages/message_simple.h"
#include "console/serveurs/entite_administrable.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "serialisation/metadata/resultat.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/controls/saisie_port_tcp.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace orvane {

namespace {

// These sizes are unscaled: each use passes through MettreAEchelle, and a new use must do the same
// to stay in proportion with the rest.
constexpr int32_t kBordurePanelPrincipal = 2;
constexpr int32_t kHauteurPanelBoutonDistants = 27;
constexpr int32_t kLargeurBtnAdministrer = 85;
// What the list leaves free at the right and at the bottom of the main panel.
constexpr int32_t kMargeListe = 6;

// Column and width (pixels: negative) of the list.
const std::vector<int32_t> kColonnes{kColonneNomServeurADistance, kColonneNomDomaineServeurADistance,
                                     kColonnePortServeurADistance, kColonneDescriptionServeurADistance};
// One width for each entry of kColonnes, in the same order: 200 for the name, 150 for the domain
// name, 50 for the port, 250 for the description. Both tables must change together.
const std::vector<int32_t> kLargeurs{-200, -150, -50, -250};

}  // namespace

// ---- The content

TContenuServeursADistance::TContenuServeursADistance(TEntiteAdministrableListeServeursADistance* entite,
                                                     TTableAffServeurADistance* table, uint16_t portParDefaut)
    : TContenuSelecAff(table),
      FEntite(entite),
      FListe(entite ? entite->Liste() : nullptr),
      FPortParDefaut(portParDefaut),
      FTable(table) {}

QString TContenuServeursADistance::GetTitre(TListeSelec* /*liste*/, int32_t colonne, TypeLigneTitre /*ligne*/) {
  return TitreColonneServeurADistance(colonne);
}

// The article changes only when True is returned: each branch works on a local copy and writes the
// field last, so an abandoned or refused entry leaves the article as it was.
bool TContenuServeursADistance::SaisirArticle(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne,
                                              int32_t& ligne, TypeAffServeurADistance& article) {
  TypeRegleSaisieServeurADistance regle;
  const int32_t grille = liste->ColonneSaisie(colonne);
  // A column without an input rule, or one that has no place in the grid (negative index), is
  // refused before any input field opens.
  if (!RegleSaisieServeurADistance(colonne, regle) || grille < 0) return false;
  // For a new row the value of ligne is ignored and -1 is passed instead; otherwise ligne gives
  // the row where the field opens.
  const int32_t ligneSaisie = liste->RowSaisie(mode == cEditSelecNouveau ? -1 : ligne);
  TypeToucheDeValidation touche = tvAucune;
  if (colonne == kColonnePortServeurADistance) {
    uint16_t port = article.Port;
    // Port 0 is refused even when the input itself succeeds, for instance if the rule lets the
    // field stay empty and it yields 0. The forbidden ports come from the list; without a list, a
    // default TypePortsTCP takes their place.
    if (!SaisirPortTCPDansListe(port, liste->ZoneSaisie(), grille, ligneSaisie, touche, true, false, true,
                                regle.Obligatoire, FListe ? FListe->PortsInterdits() : TypePortsTCP()) ||
        port == 0)
      return false;
    article.Port = port;
    return true;
  }
  // The field opens on the text that the table gives for this cell, so the user edits what is
  // displayed.
  QString texte = FTable->GetTexteChampStd(0, article, colonne);
  if (!SaisirTexteDansListe(liste->ZoneSaisie(), grille, ligneSaisie, regle.LongueurMax, true, regle.Obligatoire,
                            nullptr, touche, texte) ||
      !AccepterTexteServeurADistance(colonne, texte))
    return false;
  // The last branch takes every other column that passed the rule test above. A new text column
  // would therefore be written into Description unless it gets its own branch here.
  if (colonne == kColonneNomServeurADistance)
    article.Nom = texte;
  else if (colonne == kColonneNomDomaineServeurADistance)
    article.NomDomaine = texte;
  else
    article.Description = texte;
  return true;
}

void TContenuServeursADistance::ModifierArticle(const TypeAffServeurADistance& /*article*/, Cardinal /*numero*/,
                                                int32_t /*ligne*/) {}

void TContenuServeursADistance::AppliquerEditionCellule(Cardinal numero, const TypeAffServeurADistance& article,
                                                        int32_t colonne) {
  FTable->StockerCelluleServeurADistance(numero, article, colonne);
  // The cell is stored before the signal, so whoever rebuilds the rows finds the new value.
  // Changing a port from 8080 to 8443 signals; changing a description does not. The callback is
  // tested because calling an empty std::function throws.
  if ((colonne == kColonneNomDomaineServeurADistance || colonne == kColonnePortServeurADistance) &&
      SurAdresseOuPortModifie)
    SurAdresseOuPortModifie();
}

void TContenuServeursADistance::InitialiserNouvelArticle(TypeAffServeurADistance& article) {
  // The base class goes first, so that nothing it sets in the article can replace the default
  // port.
  TContenuSelecAff::InitialiserNouvelArticle(article);
  article.Port = FPortParDefaut;
}

void TContenuServeursADistance::AjouterArticle(const TypeAffServeurADistance& article, Cardinal& numero) {
  numero = FTable->AjouterNouveauServeurADistance(article);
}

bool TContenuServeursADistance::PeutSupprimerArticles(TListeSelec* /*liste*/, const std::vector<Cardinal>& numeros,
                                                      QString& message) {
  TypeAffServeurADistance ligne;
  // The count is tested first: front() on an empty vector is undefined. A number that the table
  // can no longer read is refused too.
  if (numeros.size() != 1 || !FTable->TryLireArticle(numeros.front(), ligne)) return false;
  message = ligne.Nom;
  return !message.isEmpty();
}

bool TContenuServeursADistance::SupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& numeros) {
  // SupprimerSelection comes here directly, without PeutSupprimerArticles, so the count is tested
  // again. The conditions run from left to right: the list is refreshed only after a successful
  // removal, and a null list skips just the refresh.
  if (numeros.size() == 1 && FTable->SupprimerServeurADistance(numeros.front()) && liste) liste->Actualiser(true);
  return false;
}

bool TContenuServeursADistance::GererException(bool /*editionLigne*/, const std::exception& e) {
  // The cast on a pointer gives null for another type instead of throwing. Only a cancelled result
  // is reported as a name already in use; False leaves other exceptions to the caller.
  if (!dynamic_cast<const EResultatAnnulation*>(&e)) return false;
  AfficherMessageAvecTitre(SNomServeurADistanceDejaUtilise.Charger(),
                           STitreCreationServeurADistanceImpossible.Charger());
  return true;
}

// ---- The page

// What the list tells the page; forgotten when the page goes.
class TFrameASListeServeursADistance::TConteneur : public TObjetInterfacable, public IContainerListeSelec {
 public:
  explicit TConteneur(TFrameASListeServeursADistance* page) : TObjetInterfacable(true), FPage(page) {}
  // The list is given this object's address, so a notification can still arrive while the page is
  // being destroyed. After this call SurSelectionModifiee finds a null page and does nothing.
  void Oublier() { FPage = nullptr; }

  void SurSelectionModifiee(IListeSelec* liste) override {
    // With 0 or 2 selected rows the button is disabled, with 1 it is enabled. The row may still
    // have no article, which is why the click checks again through NumeroSelectionUnique.
    if (FPage && liste) FPage->FBtnAdministrer->setEnabled(liste->GetLignesSelectionnees().size() == 1);
  }
  void SurValidation(IListeSelec* /*liste*/, TypeEtatValidation /*etat*/) override {}
  void SurListeModifiee(IListeSelec* /*liste*/, int32_t /*genre*/, int32_t /*ligne*/) override {}
  void SurEditionEnCours(IListeSelec* /*liste*/, bool /*enCours*/) override {}
  void AdapterTaille(IListeSelec* /*liste*/, int32_t /*largeur*/, int32_t /*hauteur*/) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TFrameASListeServeursADistance* FPage;
};

TFrameASListeServeursADistance::TFrameASListeServeursADistance(QWidget* proprietaire,
                                                               TEntiteAdministrableListeServeursADistance* entite,
                                                               uint16_t portParDefaut, const QString& titreListe,
                                                               const QString& libelleNouvelleLigne)
    : TOvSkinFrame(proprietaire),
      FEntite(entite),
      FPortParDefaut(portParDefaut),
      FLibelleNouvelleLigne(libelleNouvelleLigne),
      FPanelPrincipal(new QWidget(this)),
      FPanelTitreListe(new TOvPanelTitre(FPanelPrincipal)),
      FPanelListe(new QWidget(FPanelPrincipal)),
      FPanelBouton(new QWidget(FPanelPrincipal)),
      FBtnAdministrer(new TOvButton(FPanelBouton)) {
  FPanelPrincipal->setObjectName(u"PanelPrincipal"_qs);
  FPanelTitreListe->setObjectName(u"PanelTitreListe"_qs);
  FPanelListe->setObjectName(u"PanelListe"_qs);
  FPanelBouton->setObjectName(u"PanelBouton"_qs);
  FBtnAdministrer->setObjectName(u"BtnAdministrer"_qs);
  auto* cadre = new QVBoxLayout(this);
  cadre->setContentsMargins(0, 0, 0, 0);
  cadre->addWidget(FPanelPrincipal);
  auto* principal = new QVBoxLayout(FPanelPrincipal);
  const int32_t bordure = MettreAEchelle(kBordurePanelPrincipal);
  principal->setContentsMargins(bordure, bordure, bordure, bordure);
  principal->setSpacing(0);
  principal->addWidget(FPanelTitreListe);
  // The stretch of 1 gives the list panel all the height that the title and the button panel
  // leave.
  principal->addWidget(FPanelListe, 1);
  principal->addWidget(FPanelBouton);
  FPanelBouton->setFixedHeight(MettreAEchelle(kHauteurPanelBoutonDistants));
  auto* bouton = new QHBoxLayout(FPanelBouton);
  bouton->setContentsMargins(0, 0, 0, 0);
  bouton->addStretch(1);
  bouton->addWidget(FBtnAdministrer);
  FBtnAdministrer->setFixedWidth(MettreAEchelle(kLargeurBtnAdministrer));
  // Nothing is selected yet; SurSelectionModifiee enables the button later.
  FBtnAdministrer->setEnabled(false);
  QObject::connect(FBtnAdministrer, &QPushButton::clicked, this, [this] { BtnAdministrerClick(); });
  FPanelTitreListe->SetCaption(titreListe.isEmpty() ? STitreListeServeursADistance.Charger() : titreListe);
  // From here on a resize can reach eventFilter although the list does not exist before
  // Initialiser; PanelPrincipalResize allows for it.
  FPanelPrincipal->installEventFilter(this);
}

void TFrameASListeServeursADistance::Initialiser() {
  TOvSkinFrame::Initialiser();
  // The container must exist before the list, whose constructor takes its address.
  FConteneur = Creer<TConteneur>(this);
  FListe = new TListeSelec(FPanelListe, FConteneur.get());
  FListe->PlacerDansPanneau(FPanelListe, QPoint(0, 0));
  auto* liste = new QVBoxLayout(FPanelListe);
  liste->setContentsMargins(0, 0, 0, 0);
  liste->addWidget(FListe);
  FListe->DefinirColonnes(kColonnes, kLargeurs);
  FListe->DefinirLignesTitre({1.0});
  FListe->DefinirColonnesEditables(
      kColonnes, {kColonneNomServeurADistance, kColonneNomDomaineServeurADistance, kColonnePortServeurADistance});
  const QString nouvelle = FLibelleNouvelleLigne.isEmpty() ? SNouveauServeurADistance.Charger() : FLibelleNouvelleLigne;
  FListe->SetLibelleCreationCourt(nouvelle);
  FListe->SetLibelleCreationLong(nouvelle);
  FListe->ProcMenuContextuel = [this](QMenu* menu, TListeSelec* l, const std::vector<int32_t>& lignes) {
    InitialiserPopupMenuListeServeurs(menu, l, lignes);
  };
  FListe->SetAvecBoutonExportCSV(false);
  FBtnAdministrer->SetCaption(SAdministrerServeurADistance.Charger());
  // The rows, once.
  auto* table = new TTableAffServeurADistance(FEntite);
  // The content belongs to the page, and the list below only receives its plain address. The
  // content must therefore outlive the list, which the destructor ensures.
  FContenu = std::make_unique<TContenuServeursADistance>(FEntite, table, FPortParDefaut);
  // Without an entity, or without its deferred processing service, nothing is queued and the rows
  // are not rebuilt after the edit.
  FContenu->SurAdresseOuPortModifie = [this] {
    // After the list's own jobs, which give the entry its new identifier.
    if (IGestionTraitementDiffere* traitements = FEntite ? FEntite->GestionTraitementDiffere() : nullptr)
      traitements->AjouterMethode(MethodeDifferee(this, &TFrameASListeServeursADistance::Reconstruire), true);
  };
  FListe->SetContenu(FContenu.get(), OptionSelec(cSelecAvecLigneNouveau) | OptionSelec(cSelecEditableDoubleClic) |
                                         OptionSelec(cSelecSupprAvecInfoFantome));
  // The table prepares its rows before the list is refreshed from them. Reconstruire repeats these
  // two calls in the same order.
  table->Configurer();
  FListe->Actualiser(true);
}

TFrameASListeServeursADistance::~TFrameASListeServeursADistance() {
  // The container is null if Initialiser has not run.
  if (FConteneur) FConteneur->Oublier();
  // The list first: nothing it does while it goes reaches a freed content.
  if (FListe) {
    // The list is deleted by hand because Qt would delete it only in the base destructor, with the
    // page's other child widgets. The members, FContenu among them, are already destroyed by then.
    FListe->setParent(nullptr);
    delete FListe;
  }
  FContenu.reset();
}

// Returns 0 for "no usable row", which lets the callers test the number directly in their if.
Cardinal TFrameASListeServeursADistance::NumeroSelectionUnique() const {
  if (!FListe || !FContenu) return 0;
  const std::vector<int32_t> lignes = FListe->GetLignesSelectionnees();
  if (lignes.size() != 1) return 0;
  const Cardinal numero = FContenu->Table()->LigneEnNumero(lignes.front());
  TypeAffServeurADistance ligne;
  // A selected row can have no article (number 0) or a number that the table no longer holds; both
  // give 0.
  return numero != 0 && FContenu->Table()->TryLireArticle(numero, ligne) ? numero : 0;
}

void TFrameASListeServeursADistance::BtnAdministrerClick() {
  if (const Cardinal numero = NumeroSelectionUnique()) FContenu->Table()->AdministrerServeurADistance(numero);
}

void TFrameASListeServeursADistance::SupprimerSelection() {
  if (const Cardinal numero = NumeroSelectionUnique()) FContenu->SupprimerArticles(FListe, {numero});
}

void TFrameASListeServeursADistance::InitialiserPopupMenuListeServeurs(QMenu* menu, TListeSelec* /*liste*/,
                                                                       const std::vector<int32_t>& /*lignes*/) {
  // Clearing comes before the test, so an unsuitable selection gives an empty menu and not the
  // entries of the previous opening.
  menu->clear();
  if (NumeroSelectionUnique() == 0) return;
  // The actions carry no row number: they read the selection again when triggered, and do nothing
  // if it no longer names exactly one article.
  QObject::connect(menu->addAction(SAdministrerServeurADistance.Charger()), &QAction::triggered, this,
                   [this] { BtnAdministrerClick(); });
  QObject::connect(menu->addAction(SSupprimerAdministrationADistance.Charger()), &QAction::triggered, this,
                   [this] { SupprimerSelection(); });
}

void TFrameASListeServeursADistance::Reconstruire() {
  if (!FListe || !FContenu) return;
  FContenu->Table()->Configurer();
  FListe->Actualiser(true);
}

bool TFrameASListeServeursADistance::eventFilter(QObject* objet, QEvent* evenement) {
  // The event is only observed here. It still goes to the base class, whose answer is returned, so
  // the panel's normal resizing is not blocked.
  if (objet == FPanelPrincipal && evenement->type() == QEvent::Resize) PanelPrincipalResize();
  return TOvSkinFrame::eventFilter(objet, evenement);
}

void TFrameASListeServeursADistance::PanelPrincipalResize() {
  if (!FListe) return;
  const int32_t marge = MettreAEchelle(kMargeListe);
  // The offsets of the list panel and of the list are taken off the height. For a panel 800 wide
  // and 600 high, offsets of 30 and 0 and a scaled margin of 6, the limits are 564 high and 794
  // wide.
  FListe->SetHauteurMax(FPanelPrincipal->height() - FPanelListe->y() - FListe->y() - marge);
  FListe->SetLargeurMax(FPanelPrincipal->width() - marge);
}

TInstanciateurFrameASListeServeursADistance::TInstanciateurFrameASListeServeursADistance(
    TEntiteAdministrable* entite, uint16_t portParDefaut, const QString& titreListe,
    const QString& libelleNouvelleLigne)
    : TInstanciateurFrameAS(entite),
      FPortParDefaut(portParDefaut),
      FTitreListe(titreListe),
      FLibelleNouvelleLigne(libelleNouvelleLigne) {}

QWidget* TInstanciateurFrameASListeServeursADistance::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameASListeServeursADistance>(
      proprietaire, EntiteEn<TEntiteAdministrableListeServeursADistance>(), FPortParDefaut, FTitreListe,
      FLibelleNouvelleLigne);
}

void InstallerPageListeServeursADistance() {
  InstallerCreationInstanciateurPageListeServeursADistance([](TEntiteAdministrableListeServeursADistance* entite) {
    // The port, the title and the caption are read from the entity when the factory is made, and
    // the factory keeps them for its pages. The entity is used without a test, so it must not be
    // null.
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameASListeServeursADistance>(
        entite, entite->PortParDefaut(), entite->TitreListe(), entite->LibelleNouvelleLigne()));
  });
}

}  // namespace orvane
