/*
 * Lays out the proxy settings as one column of controls and keeps them in step with a shared
 * configuration object. Control runs in a loop: a click or a selection window acts on
 * FConfiguration, and the subscription brings the change back through SurChangementConfig, which
 * refills fields, colours and enabled states in one pass. The text fields are read-only, so their
 * text is never read back into the configuration. Construire must run before the first
 * SurChangementConfig, because that refresh uses the controls without checking them. Tester and
 * Rechercher share the wait object and hand their results to selection windows.
 */
#include "http/ecrans/fiche_config_clients_http.h"

#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/messages/message_simple.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/text/chaines.h"
#include "http/ecrans/contenus_selec_config_clients_http.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

inline constexpr int32_t kLignesVisiblesAuthentifiants = 4;
// The column of the "..." buttons, at 96 DPI.
inline constexpr int32_t kLargeurBoutonsPoints = 32;
// The column's key: it creates the column and finds it again when the list is resized, so both
// uses must keep the same name.
inline constexpr char16_t kColonneProxy[] = u"Proxy";

}  // namespace

// The dialog's subscription to the configuration's changes.
class TFicheConfigClientsHttp::TAbonne : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
 public:
  explicit TAbonne(TFicheConfigClientsHttp* fiche) : TObjetInterfacable(true), FFiche(fiche) {}
  void SurChangementConfig() override {
    // A holder of this object may still call it after the dialog is gone; the null test turns such
    // a call into nothing.
    if (FFiche) FFiche->SurChangementConfig();
  }
  // Called by the dialog's destructor, after which FFiche must not be used.
  void Detacher() { FFiche = nullptr; }

 protected:
  // Tries the subscriber interface first, then leaves the rest to the base. Another interface
  // added to this class must be listed here to be found through GetInterface.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneChangementConfigClientsHttp>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned: the dialog holds this object, and clears the pointer when it goes.
  TFicheConfigClientsHttp* FFiche;
};

// The subscriber receives the dialog before it is built, but only stores the pointer; the pool
// does not know it until the last line of the body.
TFicheConfigClientsHttp::TFicheConfigClientsHttp(QWidget* proprietaire, ISessionsClientsHttp* configuration,
                                                 IAttente* attente, bool rechercher)
    : TOvSkinForm(proprietaire),
      FConfiguration(configuration),
      FAttente(attente),
      FRechercheAOuverture(rechercher),
      FAbonne(Creer<TAbonne>(this)) {
  Construire();
  // Done before subscribing, so a change found here does not come back through FAbonne; the direct
  // call that follows does the first fill.
  FConfiguration->VerifierChangementConfig(true);
  SurChangementConfig();
  FConfiguration->Abonner(FAbonne.get());
}

TFicheConfigClientsHttp::~TFicheConfigClientsHttp() {
  // Unsubscribing comes first so that the pool stops calling, then the link back is cut in case a
  // reference remains. Both members still exist here, since members are released only after the
  // destructor's body.
  FConfiguration->Desabonner(FAbonne.get());
  FAbonne->Detacher();
}

// Works in three stages: small local makers create the controls, the credentials list is set up,
// then everything goes into the layout. No configuration value is read here; SurChangementConfig
// supplies them.
void TFicheConfigClientsHttp::Construire() {
  setWindowTitle(STitreConfigClientsHttp.Charger());
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  FCouleurInactive = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
  // Some themes give disabled and active fields the same base colour. The window's colour then
  // stands in, so with white for both and a grey window, inactive fields turn grey.
  if (FCouleurInactive == QApplication::palette().color(QPalette::Active, QPalette::Base))
    FCouleurInactive = QApplication::palette().color(QPalette::Window);
  FCouleurActive = QApplication::palette().color(QPalette::Active, QPalette::Base);

  const auto titre = [this](const QString& nom, const QString& caption) {
    auto* p = new TOvPanelTitre(this);
    p->setObjectName(nom);
    p->SetCaption(caption);
    return p;
  };
  const auto radio = [this](const QString& nom, const QString& caption, TypeGenreConfigProxyClientsHttp genre) {
    auto* r = new TOvRadioButton(this);
    r->setObjectName(nom);
    r->SetCaption(caption);
    // The click only writes the kind of configuration; buttons and colours follow in
    // SurChangementConfig. The kind is captured by value because the handler outlives this call.
    r->SurClic = [this, genre] { FConfiguration->SetGenreConfigProxy(genre); };
    return r;
  };
  const auto edit = [this](const QString& nom, const QString& indication) {
    auto* e = new TOvEdit(this);
    e->setObjectName(nom);
    e->SetReadOnly(true);
    e->SetTexteIndicatif(indication);
    // The filter is what lets a double click on a read-only field open its selection window, in
    // eventFilter.
    e->installEventFilter(this);
    return e;
  };
  const auto bouton = [this](const QString& nom, const QString& caption, auto action) {
    auto* b = new TOvButton(this);
    b->setObjectName(nom);
    b->SetCaption(caption);
    // Giving the dialog as context ends the connection with it, and Qt drops the signal's checked
    // argument for actions that take none.
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  const QString pasDeProxy = SPasDeServeurProxy.Charger();
  const QString aucunServeur = SAucunServeur.Charger();

  ptChoixProxy = titre(u"ptChoixProxy"_qs, SChoixServeurProxy.Charger());
  rbConfigSysteme = radio(u"rbConfigSysteme"_qs, SConfigSysteme.Charger(), gcpConfigSysteme);
  edProxyHttpSysteme = edit(u"edProxyHttpSysteme"_qs, pasDeProxy);
  edProxyHttpsSysteme = edit(u"edProxyHttpsSysteme"_qs, pasDeProxy);
  edTabExceptionsProxiesSysteme = edit(u"edTabExceptionsProxiesSysteme"_qs, aucunServeur);
  btnNetsh = bouton(u"btnNetsh"_qs, SMemesParametresPourConfiguration.Charger(), [] {});
  btnNetsh->hide();
  rbConfigOrvane = radio(u"rbConfigOrvane"_qs, SConfigOrvane.Charger(), gcpConfigOrvane);
  edProxyHttpOrvane = edit(u"edProxyHttpOrvane"_qs, pasDeProxy);
  edProxyHttpsOrvane = edit(u"edProxyHttpsOrvane"_qs, pasDeProxy);
  edTabExceptionsProxiesOrvane = edit(u"edTabExceptionsProxiesOrvane"_qs, aucunServeur);
  btnProxyHttpOrvane = bouton(u"btnProxyHttpOrvane"_qs, u"..."_qs, [this] { ChoisirProxy(false); });
  btnProxyHttpsOrvane = bouton(u"btnProxyHttpsOrvane"_qs, u"..."_qs, [this] { ChoisirProxy(true); });
  btnTabExceptionsProxiesOrvane =
      bouton(u"btnTabExceptionsProxiesOrvane"_qs, u"..."_qs, [this] { ChoisirExceptions(); });
  btnCopierConfigOrvaneVersConfigSysteme = bouton(u"btnCopierConfigOrvaneVersConfigSysteme"_qs,
                                                  SCopierConfigVersSysteme.Charger(), [this] { CopierVersSysteme(); });
  rbUrlConfigProxies = radio(u"rbUrlConfigProxies"_qs, SConfigUrl.Charger(), gcpUrlConfig);
  edUrlConfigProxies = edit(u"edUrlConfigProxies"_qs, SAdresseADefinir.Charger());
  btnUrlConfigProxies = bouton(u"btnUrlConfigProxies"_qs, u"..."_qs, [this] { ChoisirUrlConfig(); });
  rbWpad = radio(u"rbWpad"_qs, SConfigWpad.Charger(), gcpWpad);
  ptAuthentification = titre(u"ptAuthentification"_qs, SServeursProxyAvecAuthEnregistres.Charger());
  lstProxiesAvecInfoAuth = new TOvSkinListe(this);
  lstProxiesAvecInfoAuth->setObjectName(u"lstProxiesAvecInfoAuth"_qs);
  ptAnciennesVersionsTLS = titre(u"ptAnciennesVersionsTLS"_qs, SSecuriteRequetesHttps.Charger());
  cbAnciennesVersionsTLS = new TOvCheckBox(this);
  cbAnciennesVersionsTLS->setObjectName(u"cbAnciennesVersionsTLS"_qs);
  cbAnciennesVersionsTLS->SetCaption(SAutoriserAnciennesVersionsTls.Charger());
  // Runs for the user's clicks; the refresh changes the box with ChangerCocheSansClic so as not to
  // write the value back.
  cbAnciennesVersionsTLS->SurClic = [this] {
    FConfiguration->SetAnciennesVersionsTLS(cbAnciennesVersionsTLS->Checked());
  };
  btnTester = bouton(u"btnTester"_qs, STesterConfiguration.Charger(), [this] { Tester(); });
  btnFermer = bouton(u"btnFermer"_qs, SFermerConfigClientsHttp.Charger(), [this] { SetModalResult(kResultatOk); });
  // Coloured once and for all: no choice makes these fields editable, so SurChangementConfig never
  // touches their colour.
  for (TOvEdit* e : {edProxyHttpSysteme, edProxyHttpsSysteme, edTabExceptionsProxiesSysteme}) ColorerEdit(e, false);

  // The credentials list: one column over the whole width, four rows in view.
  ColonneProxies = TOvInfoColonneClientGraphique::CreateTitre<TInfoColProxyAvecAuth>(
      lstProxiesAvecInfoAuth, nullptr, QString::fromUtf16(kColonneProxy), SServeursProxyAvecAuthentifiants.Charger(),
      SServeursProxyAvecAuthentifiants.Charger(), 300, QString(), true, nullptr);
  lstProxiesAvecInfoAuth->SetFixedCols(0);
  lstProxiesAvecInfoAuth->SetFixedRows(1);
  lstProxiesAvecInfoAuth->SetVelmoOptions(AvecMultiSelec | AvecSuppression);
  lstProxiesAvecInfoAuth->setMinimumHeight(lstProxiesAvecInfoAuth->HauteurPourLignes(kLignesVisiblesAuthentifiants));
  lstProxiesAvecInfoAuth->GetBouton(bPoubelle)->show();
  // The bin button and the list's own deletion event end in the same method, so both act on the
  // selected rows.
  lstProxiesAvecInfoAuth->OnBoutonPoubelleClick = [this](QObject*) { SupprimerAuthentifiants(); };
  lstProxiesAvecInfoAuth->SurSuppression = [this](QObject*) { SupprimerAuthentifiants(); };
  lstProxiesAvecInfoAuth->ZoneLibre()->SetCaption(SAucunAuthentifiant.Charger());
  lstProxiesAvecInfoAuth->installEventFilter(this);

  // Without the administrator's rights, the copy to the system asks for them.
  QPixmap bouclier;
  // The icon is loaded only for a user outside the administrators; if loading fails, the button
  // simply keeps no icon.
  if (!EstMembreAdministrateurs() && ChargerIconeBouclier(bouclier))
    btnCopierConfigOrvaneVersConfigSysteme->setIcon(QIcon(bouclier));

  const int32_t largeurPoints = MettreAEchelle(kLargeurBoutonsPoints);
  // Captions are taken by row number, so the rows must come as HTTP, HTTPS, then direct access.
  // There are three captions: a fourth row would read past the array.
  const auto grille = [&](std::initializer_list<std::pair<TOvEdit*, TOvButton*>> lignes) {
    auto* g = new QGridLayout;
    const QString libelles[] = {SPourConnexionsHttp.Charger(), SPourConnexionsHttps.Charger(),
                                AjouterDeuxPoints(STitreServeursAccesDirect.Charger())};
    int32_t rang = 0;
    for (const auto& [e, b] : lignes) {
      g->addWidget(new TOvLabel(this), rang, 0);
      // QGridLayout::addWidget returns nothing, so the label just added is fetched back from its
      // cell.
      static_cast<TOvLabel*>(g->itemAtPosition(rang, 0)->widget())->SetCaption(libelles[rang]);
      g->addWidget(e, rang, 1);
      if (b) {
        b->setFixedWidth(largeurPoints);
        g->addWidget(b, rang, 2);
      }
      ++rang;
    }
    // Reserves the button column even in the system's grid, which has no buttons, so that its
    // fields leave the same room on the right as the editable ones.
    g->setColumnMinimumWidth(2, largeurPoints);
    g->setColumnStretch(1, 1);
    g->setContentsMargins(20, 0, 0, 0);
    return g;
  };
  auto* colonne = new QVBoxLayout(this);
  // Never smaller than its content: the form's own floor is an explicit
  // minimum, which would keep the layout from setting it.
  colonne->setSizeConstraint(QLayout::SetMinimumSize);
  colonne->addWidget(ptChoixProxy);
  colonne->addWidget(rbConfigSysteme);
  colonne->addLayout(grille(
      {{edProxyHttpSysteme, nullptr}, {edProxyHttpsSysteme, nullptr}, {edTabExceptionsProxiesSysteme, nullptr}}));
  colonne->addWidget(btnNetsh);
  colonne->addWidget(rbConfigOrvane);
  colonne->addLayout(grille({{edProxyHttpOrvane, btnProxyHttpOrvane},
                             {edProxyHttpsOrvane, btnProxyHttpsOrvane},
                             {edTabExceptionsProxiesOrvane, btnTabExceptionsProxiesOrvane}}));
  auto* copie = new QHBoxLayout;
  copie->addStretch(1);
  copie->addWidget(btnCopierConfigOrvaneVersConfigSysteme);
  colonne->addLayout(copie);
  colonne->addWidget(rbUrlConfigProxies);
  auto* url = new QHBoxLayout;
  // The same indent as the grids, which places this row under its radio button like the others.
  url->setContentsMargins(20, 0, 0, 0);
  url->addWidget(edUrlConfigProxies, 1);
  btnUrlConfigProxies->setFixedWidth(largeurPoints);
  url->addWidget(btnUrlConfigProxies);
  colonne->addLayout(url);
  colonne->addWidget(rbWpad);
  colonne->addWidget(ptAuthentification);
  colonne->addWidget(lstProxiesAvecInfoAuth);
  colonne->addWidget(ptAnciennesVersionsTLS);
  colonne->addWidget(cbAnciennesVersionsTLS);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(btnTester);
  boutons->addStretch(1);
  boutons->addWidget(btnFermer);
  colonne->addLayout(boutons);
}

void TFicheConfigClientsHttp::ColorerEdit(TOvEdit* edit, bool actif) {
  // Starts from the field's own palette so that only the background changes; setColor without a
  // group sets it for the active, inactive and disabled states alike.
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, actif ? FCouleurActive : FCouleurInactive);
  edit->setPalette(palette);
}

void TFicheConfigClientsHttp::SurChangementConfig() {
  const TypeGenreConfigProxyClientsHttp genre = FConfiguration->GetGenreConfigProxy();
  // The buttons are set without a click, otherwise SurClic would write the kind back to the
  // configuration in the middle of its own notification.
  rbConfigSysteme->SetCheckedSansClic(genre == gcpConfigSysteme);
  rbConfigOrvane->SetCheckedSansClic(genre == gcpConfigOrvane);
  rbUrlConfigProxies->SetCheckedSansClic(genre == gcpUrlConfig);
  rbWpad->SetCheckedSansClic(genre == gcpWpad);

  edProxyHttpSysteme->SetText(FConfiguration->GetProxyHttpSysteme());
  edProxyHttpsSysteme->SetText(FConfiguration->GetProxyHttpsSysteme());
  // Two servers a and b read as "a, b"; an empty list gives an empty field.
  edTabExceptionsProxiesSysteme->SetText(FConfiguration->GetTabExceptionsProxiesSysteme().join(u", "_qs));

  const bool orvane = genre == gcpConfigOrvane;
  // The values are shown whatever the kind chosen, so the user sees them before switching; only
  // the buttons and the background depend on it.
  edProxyHttpOrvane->SetText(FConfiguration->GetProxyHttpOrvane());
  edProxyHttpsOrvane->SetText(FConfiguration->GetProxyHttpsOrvane());
  edTabExceptionsProxiesOrvane->SetText(FConfiguration->GetTabExceptionsProxiesOrvane().join(u", "_qs));
  for (TOvButton* b : {btnProxyHttpOrvane, btnProxyHttpsOrvane, btnTabExceptionsProxiesOrvane}) b->setEnabled(orvane);
  for (TOvEdit* e : {edProxyHttpOrvane, edProxyHttpsOrvane, edTabExceptionsProxiesOrvane}) ColorerEdit(e, orvane);

  const bool url = genre == gcpUrlConfig;
  edUrlConfigProxies->SetText(FConfiguration->GetUrlConfigProxies());
  btnUrlConfigProxies->setEnabled(url);
  ColorerEdit(edUrlConfigProxies, url);

  // When the system decides the TLS versions, the box is greyed and shown unchecked, but the
  // stored choice is not changed. It shows again once the pool stops following the system.
  if (FConfiguration->GetUtiliserVersionsTLSDuSysteme()) {
    cbAnciennesVersionsTLS->setEnabled(false);
    ChangerCocheSansClic(cbAnciennesVersionsTLS, false);
  } else {
    cbAnciennesVersionsTLS->setEnabled(true);
    ChangerCocheSansClic(cbAnciennesVersionsTLS, FConfiguration->GetAnciennesVersionsTLS());
  }

  const QStringList proxies = FConfiguration->GetTabProxiesAvecInfoAuth();
  // The row count includes the title row: three proxies give 3 + 1 = 4 rows, while SetNombreLignes
  // receives 3. No proxy leaves the title alone, with the bin disabled and the empty-list text
  // visible.
  lstProxiesAvecInfoAuth->SetRowCount(static_cast<int32_t>(proxies.size()) + lstProxiesAvecInfoAuth->FixedRows());
  lstProxiesAvecInfoAuth->SetNombreLignes(static_cast<int32_t>(proxies.size()));
  lstProxiesAvecInfoAuth->GetBouton(bPoubelle)->setEnabled(!proxies.isEmpty());
  lstProxiesAvecInfoAuth->ZoneLibre()->SetVisible(proxies.isEmpty());
  ColonneProxies->SetTabProxiesAvecInfoAuth(proxies);
  lstProxiesAvecInfoAuth->update();
}

bool TFicheConfigClientsHttp::eventFilter(QObject* objet, QEvent* evenement) {
  // The single column takes the list's whole width.
  if (objet == lstProxiesAvecInfoAuth && evenement->type() == QEvent::Resize) {
    const QString colonne = QString::fromUtf16(kColonneProxy);
    lstProxiesAvecInfoAuth->SetLargeurColonneParNom(colonne, lstProxiesAvecInfoAuth->LargeurPourRemplir(colonne));
  }
  // Fields receive double clicks even when their "..." button is disabled, which is why the
  // methods called here check the radio button themselves. The event is not consumed and still
  // reaches the base.
  if (evenement->type() == QEvent::MouseButtonDblClick) {
    if (objet == edProxyHttpOrvane) ChoisirProxy(false);
    if (objet == edProxyHttpsOrvane) ChoisirProxy(true);
    if (objet == edTabExceptionsProxiesOrvane) ChoisirExceptions();
    if (objet == edUrlConfigProxies) ChoisirUrlConfig();
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

void TFicheConfigClientsHttp::ChoisirProxy(bool https) {
  // Guards the double-click route: without it, the console's own proxies could be edited while
  // another kind is chosen.
  if (!rbConfigOrvane->Checked()) return;
  TContenuSelecProxy::Choisir(FConfiguration.get(), FAttente.get(), https);
}

void TFicheConfigClientsHttp::ChoisirExceptions() {
  if (!rbConfigOrvane->Checked()) return;
  TContenuSelecException::Choisir(FConfiguration.get());
}

void TFicheConfigClientsHttp::ChoisirUrlConfig() {
  if (!rbUrlConfigProxies->Checked()) return;
  TContenuSelecUrlConfig::Choisir(FConfiguration.get(), FAttente.get());
}

void TFicheConfigClientsHttp::CopierVersSysteme() {
  // Run elevated, the configuration mode copies the custom settings to the system's defaults.
  TypeParamConfigAdminWindows parametres;
  parametres.ChangerConfigHttpSysteme = true;
  LancerConfigAdminWindows(parametres);
  // The copy changes the system's settings outside the pool, so the pool has to be told once it
  // has been launched.
  FConfiguration->NotifierChangementConfigSystemeWin32();
}

void TFicheConfigClientsHttp::SupprimerAuthentifiants() {
  const QStringList proxies = ColonneProxies->GetProxiesSelectionnes();
  // With nothing selected the pool is not called. The list is not edited here; it is refilled from
  // the configuration by SurChangementConfig.
  if (!proxies.isEmpty()) FConfiguration->SupprimerInfoAuthDeProxies(proxies);
}

void TFicheConfigClientsHttp::Tester() {
  // Lives until the method returns, so it covers the test, the result window and the search.
  // Rechercher sets its own on the same button, since showEvent also calls it directly.
  const TBoutonPendantAttente garde(btnTester);
  if (!MajEtCtrlSeulesEnfoncees()) {
    TypeTabResultatsTestsConfigClientsHttp resultats;
    {
      // The braces end the progress display before the result window opens.
      const TProgressionAffichee progression;
      resultats = FConfiguration->TesterConfig(FAttente.get());
    }
    const bool echec = ResultatsAvecEchec(resultats);
    // The search is offered only after a failure. A successful test therefore returns below
    // whatever the window answered, and a failed one goes on only if the user asked.
    const bool rechercher =
        TContenuSelecResultat::AfficherResultats(FConfiguration.get(), STestConfigurationCourante.Charger(), resultats,
                                                 kAvecColonneProxy | (echec ? kAvecRecherche : 0u));
    if (!echec || !rechercher) return;
  }
  Rechercher(true);
}

void TFicheConfigClientsHttp::Rechercher(bool messageSiAucune) {
  const TBoutonPendantAttente garde(btnTester);
  TypeTabPropositionsModifConfigClientsHttp propositions;
  {
    const TProgressionAffichee progression;
    propositions = FConfiguration->RechercherAutresConfigs(FAttente.get());
  }
  // Proposals open their own window; an empty result gives a message after Tester (true) and stays
  // silent when the search started with the dialog (false).
  if (!propositions.isEmpty())
    TContenuSelecProposition::AfficherPropositions(FConfiguration.get(), propositions);
  else if (messageSiAucune)
    AfficherMessage(SAucuneMeilleureConfiguration.Charger());
}

void TFicheConfigClientsHttp::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  if (!FRechercheAOuverture || FRechercheLancee) return;
  // Qt can send several show events to one window. Setting the flag before the timer fires keeps a
  // second one from queuing another search.
  FRechercheLancee = true;
  // Once the dialog is on screen and what is pending has run.
  QTimer::singleShot(0, this, [this] {
    QCoreApplication::processEvents();
    // The events just processed may have closed the dialog; a result other than 0 means it is
    // ending, so no search starts.
    if (ModalResult() == 0) Rechercher(false);
  });
}

}  // namespace orvane
