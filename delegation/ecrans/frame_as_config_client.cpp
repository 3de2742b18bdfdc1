/*
 * Lets the user tie user attributes to the claims an identity provider offers, by picking them
 * from a list. A base frame keeps the offered claims and two parallel choice arrays, and both
 * concrete frames build their rows from its read-only edits and browse buttons. The chosen URI
 * lives in the edit's tooltip: showing a claim writes it there and reading back takes it from
 * there. The claims have to be rebuilt before a stored URI is shown, since the lookup searches
 * them. In the WS-Federation frame, the read-only flag, the search by identity and the group URI
 * decide what is enabled.
 */
#include "delegation/ecrans/frame_as_config_client.h"

#include "foundation/base/format.h"
#include "serialisation/typeinfo/infos_type.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/selection/selection.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr char16_t kTroisPoints[] = u"...";
constexpr int32_t kLargeurBoutonParcourir = 24;

// Places a row: the label, the edit (stretching) and, when given, the button.
void PlacerLigne(QGridLayout* grille, int32_t ligne, QWidget* libelle, QWidget* edit, QWidget* bouton) {
  // The edit gets no alignment, so it fills its cell; it widens with the frame only because the
  // callers give column 1 the stretch.
  grille->addWidget(libelle, ligne, 0, Qt::AlignRight | Qt::AlignVCenter);
  grille->addWidget(edit, ligne, 1);
  if (bouton) grille->addWidget(bouton, ligne, 2);
}

// The items offered from entry 0 or 1 of the arrays.
QStringList Depuis(const QStringList& liste, bool avecAucun) { return avecAucun ? liste : liste.mid(1); }

// A list of strings whose items carry hints; the strings outlive it.
class TContenuRevendications : public TContenuSelecStrings {
 public:
  // The base receives the address of the label list, so that list must stay alive while the
  // content is in use; the hints are copied.
  TContenuRevendications(const QStringList& libelles, const QStringList& hints, const QString& titre)
      : TContenuSelecStrings(&libelles, titre), FHints(hints) {}
  // A negative column gives no hint, and value() returns an empty string for a row outside the
  // list, so no bounds test is needed here.
  QString GetHint(TListeSelec* /*liste*/, int32_t colonne, int32_t ligne, bool& /*forcer*/) override {
    return colonne < 0 ? QString() : FHints.value(ligne);
  }

 private:
  QStringList FHints;
};

}  // namespace

int32_t ChoisirRevendicationDansSelection(QWidget* controle, const QString& titre, const QStringList& libelles,
                                          const QStringList& hints, int32_t defaut) {
  // The content is a local whose address goes to the selection, so the call below has to finish
  // with it before this function returns.
  TContenuRevendications contenu(libelles, hints, titre);
  TOvSelec selec(titre, controle);
  return selec.ExecuterSimple(&contenu, static_cast<int32_t>(libelles.size()), defaut, -1,
                              cSelecModale | cSelecResizeable, 0, 0);
}

// ---- TFrameASConfigClientRevendications

TFrameASConfigClientRevendications::TFrameASConfigClientRevendications(QWidget* owner) : TOvSkinFrame(owner) {
  // Gives the choice arrays their entry 0 from the start, so they already hold one entry more than
  // the claims before any are received.
  ConstruireClaims({});
}

// The tooltip is the storage of the mapping, not just a help text: setting another tooltip on such
// an edit would change the URI that is read back.
QString TFrameASConfigClientRevendications::UriDe(const QLineEdit* edit) { return edit->toolTip(); }

// Claim i ends up at entry i + 1 of both choice arrays, so two claims give three entries. Edits
// already filled are not refreshed; the callers show their URIs again afterwards.
void TFrameASConfigClientRevendications::ConstruireClaims(const QList<TypeClaim>& claims) {
  FClaims.clear();
  FUrisChoix = QStringList{QString()};
  FDescriptionsChoix = QStringList{SNePasLireAttribut.Charger()};
  for (const TypeClaim& claim : claims) {
    FClaims.push_back(TClaim{claim.Uri, claim.Description});
    FUrisChoix << claim.Uri;
    FDescriptionsChoix << claim.Description;
  }
}

void TFrameASConfigClientRevendications::AfficherClaim(QLineEdit* edit, const QString& uri,
                                                       const QString& description) {
  // The URI alone decides: when it is empty the description passed in is ignored and the "not
  // read" text appears.
  edit->setText(uri.isEmpty() ? SNePasLireAttribut.Charger() : description);
  edit->setToolTip(uri);
  // Brings the start of a long description into view instead of its end.
  edit->setCursorPosition(0);
}

void TFrameASConfigClientRevendications::AfficherClaimDeUri(QLineEdit* edit, const QString& uri, bool dernier) {
  // Resets the edit first, so a URI that no offered claim carries leaves it at no claim and UriDe
  // then returns an empty string.
  AfficherClaim(edit, QString(), QString());
  for (const TClaim& claim : FClaims) {
    if (claim.FUri != uri) continue;
    AfficherClaim(edit, claim.FUri, claim.FDescription);
    // Without this return the loop goes on and each later match overwrites the earlier one. For
    // claims with URIs A, B, A, the third one's description remains when dernier is true, the
    // first one's when it is false.
    if (!dernier) return;
  }
}

bool TFrameASConfigClientRevendications::Parcourir(QLineEdit* edit, QWidget* bouton, const QString& libelle,
                                                   bool avecAucun) {
  // Both lists are cut with the same flag, so one index designates the same claim in each of them.
  const QStringList uris = Depuis(FUrisChoix, avecAucun);
  const QStringList descriptions = Depuis(FDescriptionsChoix, avecAucun);
  const QString actuelle = UriDe(edit);
  int32_t defaut = -1;
  // Stops at the first match and ignores case, unlike the exact comparison of AfficherClaimDeUri.
  // With avecAucun, an edit without a claim matches the empty URI at index 0; without it, defaut
  // stays -1 unless an offered URI is itself empty.
  for (qsizetype i = 0; i < uris.size() && defaut < 0; ++i)
    if (uris[i].compare(actuelle, Qt::CaseInsensitive) == 0) defaut = static_cast<int32_t>(i);
  const int32_t choisi =
      ChoixRevendication(bouton, Format(SChoixRevendicationAttribut, {libelle}), descriptions, uris, defaut);
  // A cancelled choice returns -1 and leaves the edit untouched. The upper bound matters because
  // ChoixRevendication can be replaced by any function.
  if (choisi < 0 || choisi >= uris.size()) return false;
  AfficherClaim(edit, uris[choisi], descriptions[choisi]);
  // Also true when the user picks the claim that was already shown.
  return true;
}

QLineEdit* TFrameASConfigClientRevendications::CreerEditClaim(const QString& nom) {
  auto* edit = new TOvEdit(this);
  edit->setObjectName(nom);
  // Typing is blocked because free text would change the description without changing the URI in
  // the tooltip.
  edit->setReadOnly(true);
  AfficherClaim(edit, QString(), QString());
  return edit;
}

QPushButton* TFrameASConfigClientRevendications::CreerBoutonParcourir(const QString& nom, int32_t tag) {
  auto* bouton = new TOvButton(this);
  bouton->setObjectName(nom);
  bouton->SetCaption(QString::fromUtf16(kTroisPoints));
  // The click handlers below capture their row themselves and do not read this property.
  bouton->setProperty("Tag", tag);
  bouton->setFixedWidth(kLargeurBoutonParcourir);
  return bouton;
}

// ---- TFrameASConfigClientSaml

TFrameASConfigClientSaml::TFrameASConfigClientSaml(QWidget* owner) : TFrameASConfigClientRevendications(owner) {
  setObjectName(u"FrameASConfigClientSaml"_qs);
  resize(556, 20);
  FLblIdentifiantUnique = new TOvLabel(this);
  FLblIdentifiantUnique->setObjectName(u"lblIdentifiantUnique"_qs);
  FLblIdentifiantUnique->SetCaption(SIdentifiantUnique.Charger());
  FEdtClaimIdentifiantUnique = CreerEditClaim(u"edtClaimIdentifiantUnique"_qs);
  FBtnParcourirIdentifiant = CreerBoutonParcourir(u"BtnParcourirIdentifiant"_qs, 0);
  auto* grille = new QGridLayout(this);
  grille->setContentsMargins(0, 0, 0, 0);
  PlacerLigne(grille, 0, FLblIdentifiantUnique, FEdtClaimIdentifiantUnique, FBtnParcourirIdentifiant);
  // Column 1 holds the edit, which therefore takes the spare width.
  grille->setColumnStretch(1, 1);
  connect(FBtnParcourirIdentifiant, &QPushButton::clicked, this, [this] { BtnParcourirClick(); });
}

void TFrameASConfigClientSaml::SetLectureSeule(bool lectureSeule) {
  FLectureSeule = lectureSeule;
  for (QWidget* c : {static_cast<QWidget*>(FLblIdentifiantUnique), static_cast<QWidget*>(FEdtClaimIdentifiantUnique),
                     static_cast<QWidget*>(FBtnParcourirIdentifiant)})
    c->setEnabled(!lectureSeule);
}

void TFrameASConfigClientSaml::AfficherClaims(const QList<TypeClaim>& claims, const QString& identifiantUnique) {
  FIdentifiantUnique = identifiantUnique;
  // Has to precede the lookup, which searches the list rebuilt here.
  ConstruireClaims(claims);
  AfficherClaimDeUri(FEdtClaimIdentifiantUnique, FIdentifiantUnique, true);
}

// Reads the edit, not FIdentifiantUnique, so that a claim picked by browsing is returned rather
// than the URI first passed in.
QString TFrameASConfigClientSaml::IdentifiantUnique() const { return UriDe(FEdtClaimIdentifiantUnique); }

void TFrameASConfigClientSaml::BtnParcourirClick() {
  // The last argument leaves out the "not read" entry: browsing can replace the unique identifier
  // but not clear it.
  Parcourir(FEdtClaimIdentifiantUnique, FBtnParcourirIdentifiant, FLblIdentifiantUnique->Caption(), false);
}

// ---- TFrameASConfigClientWsFed

namespace {

// Caption points to the text resource, which is loaded when the frame is built and not when the
// table is initialised.
struct TypeLigneAttribut {
  const char16_t* Libelle;
  const char16_t* Edit;
  const char16_t* Bouton;
  const TexteRessource* Caption;
};

// The rows, in TypeAttributUtilisateurWsFed order.
const TypeLigneAttribut kLignesAttributs[6] = {
    {u"lblIdentifiantUnique", u"edtClaimIdentifiantUnique", u"BtnParcourirIdentifiant", &SIdentifiantUnique},
    {u"lblNom", u"edtClaimNom", u"BtnParcourirNom", &SAttributNom},
    {u"lblPrenom", u"edtClaimPrenom", u"BtnParcourirPrenom", &SAttributPrenom},
    {u"lblDateDeNaissance", u"edtClaimDateDeNaissance", u"BtnParcourirDateDeNaissance", &SAttributDateDeNaissance},
    {u"lblCodePostal", u"edtClaimCodePostal", u"BtnParcourirCodePostal", &SAttributCodePostal},
    {u"lblGroupe", u"edtClaimGroupe", u"BtnParcourirGroupe", &SAttributGroupeUtilisateur},
};

// Two rows have rules of their own: the identifier does not depend on the search by identity, and
// the group's URI governs the box of group values.
constexpr auto kIdentifiant = TypeAttributUtilisateurWsFed::auwfIdentifiantUnique;
constexpr auto kGroupe = TypeAttributUtilisateurWsFed::auwfGroupe;

}  // namespace

TFrameASConfigClientWsFed::TFrameASConfigClientWsFed(QWidget* owner,
                                                     const std::vector<TypeProfilUtilisateurCas>& profils,
                                                     const QStringList& libellesProfils)
    : TFrameASConfigClientRevendications(owner), FProfils(profils) {
  setObjectName(u"FrameASConfigClientWsFed"_qs);
  resize(562, 381);
  setMinimumHeight(381);
  auto* disposition = new QVBoxLayout(this);
  auto* grille = new QGridLayout();
  disposition->addLayout(grille);
  FChkRechercheParIdentite = new TOvCheckBox(this);
  FChkRechercheParIdentite->setObjectName(u"chkRechercheParIdentite"_qs);
  FChkRechercheParIdentite->SetCaption(SRechercheParIdentite.Charger());
  int32_t ligne = 0;
  // The index a serves the table, the three control arrays and the enum alike, so their orders
  // must agree. The grid row is counted apart because the check box takes a row after the
  // identifier: identifier on row 0, check box on row 1, next attribute on row 2.
  for (size_t a = 0; a < FEdits.size(); ++a) {
    const TypeLigneAttribut& l = kLignesAttributs[a];
    FLibelles[a] = new TOvLabel(this);
    FLibelles[a]->setObjectName(QString::fromUtf16(l.Libelle));
    FLibelles[a]->SetCaption(l.Caption->Charger());
    FEdits[a] = CreerEditClaim(QString::fromUtf16(l.Edit));
    FBoutons[a] = CreerBoutonParcourir(QString::fromUtf16(l.Bouton), static_cast<int32_t>(a));
    PlacerLigne(grille, ligne++, FLibelles[a], FEdits[a], FBoutons[a]);
    if (a == Index(kIdentifiant)) grille->addWidget(FChkRechercheParIdentite, ligne++, 1);
    connect(FBoutons[a], &QPushButton::clicked, this, [this, a] { BtnParcourirClick(static_cast<int32_t>(a)); });
  }
  grille->setColumnStretch(1, 1);

  FGrpGroupes = new TOvGroupBox(this);
  FGrpGroupes->setObjectName(u"grpGroupes"_qs);
  FGrpGroupes->SetCaption(Format(SPersonnalisationValeursAttribut, {SAttributGroupeUtilisateur.Charger()}));
  auto* grilleGroupes = new QGridLayout(FGrpGroupes);
  grilleGroupes->setContentsMargins(6, 24, 6, 6);
  const TInfosType* infosProfils = InfosTypeDe<TypeProfilUtilisateurCas>();
  for (size_t p = 0; p < FProfils.size(); ++p) {
    auto* libelle = new TOvLabel(FGrpGroupes);
    libelle->setObjectName(infosProfils->NomValeur(static_cast<int64_t>(FProfils[p])));
    // value() yields an empty string when there are fewer labels than profiles, so the row is
    // still created.
    libelle->SetCaption(Format(SLibelleProfilGroupe, {libellesProfils.value(static_cast<qsizetype>(p))}));
    libelle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new TOvEdit(FGrpGroupes);
    edit->setProperty("Tag", static_cast<int32_t>(FProfils[p]));
    PlacerLigne(grilleGroupes, static_cast<int32_t>(p), libelle, edit, nullptr);
    // Filled in the order of FProfils: position p means the same profile in all three vectors,
    // which showing and reading rely on.
    FLibellesGroupes.push_back(libelle);
    FEditsGroupes.push_back(edit);
  }
  grilleGroupes->setColumnStretch(1, 1);
  disposition->addWidget(FGrpGroupes, 1);
  FChkRechercheParIdentite->SurClic = [this] { chkRechercheParIdentiteClick(); };
  // Comes last because it touches the check box, the rows and the group box, which must all exist.
  AppliquerActivation();
}

void TFrameASConfigClientWsFed::SetLectureSeule(bool lectureSeule) {
  FLectureSeule = lectureSeule;
  AppliquerActivation();
}

void TFrameASConfigClientWsFed::AfficherParamAuthWsFed(const TypeParamAuthWsFed& param) {
  // The whole record is kept so that LireParamAuthWsFed can return the fields that have no control
  // here, such as UrlLogin, unchanged.
  FParam = param;
  ConstruireClaims(param.Claims);
  FChkRechercheParIdentite->CocherSansOnClick(param.RechercheParIdentite);
  // With false, the first claim with an equal URI is shown, whereas the SAML frame shows the last.
  for (size_t a = 0; a < FEdits.size(); ++a)
    AfficherClaimDeUri(FEdits[a], param.NamespacesAttributs[static_cast<TypeAttributUtilisateurWsFed>(a)], false);
  for (size_t p = 0; p < FProfils.size(); ++p) FEditsGroupes[p]->setText(param.FiltresGroupes[FProfils[p]].VersTexte());
  // Runs after the check box and the group URI are set, since both feed the rules.
  AppliquerActivation();
}

TypeParamAuthWsFed TFrameASConfigClientWsFed::LireParamAuthWsFed() const {
  TypeParamAuthWsFed param = FParam;
  param.RechercheParIdentite = FChkRechercheParIdentite->Checked();
  for (size_t a = 0; a < FEdits.size(); ++a)
    param.NamespacesAttributs[static_cast<TypeAttributUtilisateurWsFed>(a)] = UriDe(FEdits[a]);
  // Only the profiles given to the constructor are written; filters of other profiles keep their
  // stored values.
  for (size_t p = 0; p < FProfils.size(); ++p)
    param.FiltresGroupes[FProfils[p]] = TypeFiltreValeursAttributWsFed::DepuisTexte(FEditsGroupes[p]->text());
  return param;
}

void TFrameASConfigClientWsFed::BtnParcourirClick(int32_t tag) {
  if (tag < 0 || tag >= static_cast<int32_t>(FEdits.size())) return;
  const auto a = static_cast<size_t>(tag);
  // The identifier row is offered no "not read" entry. Only a new choice in the group row can
  // change what is enabled, so the other rows skip the update.
  if (Parcourir(FEdits[a], FBoutons[a], FLibelles[a]->Caption(), a != Index(kIdentifiant)) && a == Index(kGroupe))
    AppliquerActivation();
}

void TFrameASConfigClientWsFed::chkRechercheParIdentiteClick() { AppliquerActivation(); }

void TFrameASConfigClientWsFed::AppliquerActivation() {
  // While the search by identity is off, only the identifier row stays usable. With it on and the
  // frame editable, all six rows are enabled, but the group box still waits until the group row
  // holds a URI.
  const bool identite = !FLectureSeule && FChkRechercheParIdentite->Checked();
  for (size_t a = 0; a < FEdits.size(); ++a) {
    const bool actif = a == Index(kIdentifiant) ? !FLectureSeule : identite;
    FLibelles[a]->setEnabled(actif);
    FEdits[a]->setEnabled(actif);
    FBoutons[a]->setEnabled(actif);
  }
  FChkRechercheParIdentite->setEnabled(!FLectureSeule);
  FGrpGroupes->setEnabled(identite && !UriDe(Edit(kGroupe)).isEmpty());
}

}  // namespace orvane
