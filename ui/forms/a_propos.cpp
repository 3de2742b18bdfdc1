/*
 * Builds a dialog in two stages: the constructor lays out empty labels and a hidden contact block,
 * then Preparer fills them from an application identity. Preparer asks the derived class for the
 * picture names and the contact details, loads the pictures, and hands the details to
 * RemplirContact, which builds the grid of the block. Each value label also keeps its plain text
 * in a property, which decides whether its row is shown and is what ValeurContact returns. Links
 * carry a dummy target; the handlers connected to them do the opening.
 */
#include "ui/forms/a_propos.h"

#include "foundation/services_application/information_application.h"
#include "foundation/systeme/processus.h"
#include "ui/drawing/image_png.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A label that shows a link and opens it; the text stays plain.
QLabel* Lien(QWidget* parent) {
  auto* lien = new QLabel(parent);
  lien->setTextFormat(Qt::RichText);
  lien->setCursor(Qt::PointingHandCursor);
  return lien;
}

// The plain text of a contact value, whatever its label shows.
constexpr char kValeurContact[] = "valeurContact";

// The label holds markup, so text() would return the anchor and not the value; the property keeps
// the value itself. The text is escaped because it goes into rich text, and an empty one produces
// no anchor at all.
void DefinirLien(QLabel* lien, const QString& texte) {
  lien->setText(texte.isEmpty() ? QString() : u"<a href=\"#\">%1</a>"_qs.arg(texte.toHtmlEscaped()));
  lien->setProperty(kValeurContact, texte);
}

// Sets the same property as DefinirLien, so that plain values and links are read back in one way.
QLabel* Texte(const QString& texte, QWidget* parent) {
  auto* etiquette = new QLabel(texte, parent);
  etiquette->setTextFormat(Qt::PlainText);
  etiquette->setProperty(kValeurContact, texte);
  return etiquette;
}

}  // namespace

QString AdresseWebAPropos(const QString& adresse) {
  static const QRegularExpression http(u"http://www\\."_qs, QRegularExpression::CaseInsensitiveOption);
  QString resultat = adresse;
  return resultat.replace(http, u"www."_qs);
}

TFicheAProposDe::TFicheAProposDe()
    : TOvSkinForm(nullptr, 1),
      FBanniere(new QLabel(this)),
      FDrapeau(new QLabel(this)),
      FIcone(new QLabel(this)),
      FNom(new QLabel(this)),
      FCopyright(new QLabel(this)),
      FContact(new QWidget(this)) {
  setWindowTitle(SCaptionAPropos.Charger());
  setMinimumSize(100, 100);
  auto* colonne = new QVBoxLayout(this);
  // The flag lies over the banner's top right corner.
  auto* haut = new QGridLayout;
  FBanniere->setAlignment(Qt::AlignCenter);
  haut->addWidget(FBanniere, 0, 0);
  // Both labels share cell (0, 0), so they overlap; the flag was created after the banner and is
  // therefore stacked above it.
  haut->addWidget(FDrapeau, 0, 0, Qt::AlignTop | Qt::AlignRight);
  FDrapeau->hide();
  colonne->addLayout(haut);
  auto* ligne = new QHBoxLayout;
  ligne->addStretch(1);
  ligne->addWidget(FIcone);
  FNom->setTextFormat(Qt::PlainText);
  QFont gras = FNom->font();
  gras.setBold(true);
  FNom->setFont(gras);
  ligne->addWidget(FNom);
  ligne->addStretch(1);
  colonne->addLayout(ligne);
  FCopyright->setTextFormat(Qt::PlainText);
  FCopyright->setAlignment(Qt::AlignCenter);
  colonne->addWidget(FCopyright);
  colonne->addWidget(FContact);
  // The virtual InfosContact cannot reach a derived class from a constructor, so the block starts
  // with empty details, which hide it.
  RemplirContact({});
  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  auto* fermer = new QPushButton(SBoutonFermerAPropos.Charger(), this);
  connect(fermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  bas->addWidget(fermer);
  colonne->addLayout(bas);
}

void TFicheAProposDe::Preparer(IInformationApplication* identite, int32_t /*valeur1*/, int32_t /*valeur2*/,
                               int32_t /*valeur3*/) {
  if (!identite) return;
  // The names come from pure virtual methods, which is why the filling waits for this call instead
  // of taking place in the constructor. They are kept for NomBanniere and NomIcone.
  FNomBanniere = NomRessourceBanniere(identite);
  FNomIcone = NomRessourceIcone(identite);
  FBanniere->setPixmap(QPixmap::fromImage(ChargerJPEGRessource(FNomBanniere).Image()));
  FIcone->setPixmap(QPixmap::fromImage(ChargerPNGRessource(FNomIcone).Image()));
  FNom->setText(identite->TitreComplet() + u' ' + identite->LibelleVersion());
  FCopyright->setText(u"\u00A9 "_qs + SCopyrightOrvane.Charger());
  ChargerDrapeau(identite);
  RemplirContact(InfosContact(identite));
}

void TFicheAProposDe::ChargerDrapeau(IInformationApplication* identite) {
  // Hidden first, so that both early returns, a country without a flag to show and a picture that
  // fails to load, leave no flag on the banner.
  FDrapeau->hide();
  if (!PaysDistributionEtranger(identite->Pays())) return;
  TOvPngImage drapeau;
  if (!drapeau.LoadFromResourceNameNoDPI(PaysDistributionEnDrapeau(identite->Pays()))) return;
  FDrapeau->setPixmap(QPixmap::fromImage(drapeau.Image()));
  FDrapeau->show();
}

void TFicheAProposDe::RemplirContact(const TypeInfosContactAPropos& infos) {
  // A widget accepts a new layout only when it has none, so the old one must go before the grid is
  // created.
  delete FContact->layout();
  for (QObject* enfant : FContact->children()) delete enfant;
  FLignesContact.clear();
  auto* grille = new QGridLayout(FContact);
  grille->setContentsMargins(10, 10, 10, 5);
  auto* commentaires = new QLabel(SPourToutesInformations.Charger(), FContact);
  commentaires->setWordWrap(true);
  grille->addWidget(commentaires, 0, 0, 1, 2);
  auto* societe = Texte(infos.Societe, FContact);
  QFont gras = societe->font();
  gras.setBold(true);
  societe->setFont(gras);
  grille->addWidget(societe, 1, 0, 1, 2);
  // Rows 0 and 1 hold the introduction and the company. Each address line that is not blank takes
  // the next row: with one address the telephone comes in row 3, with two in row 4.
  int32_t rang = 2;
  // An empty address line takes no room.
  for (const QString& adresse : {infos.Adresse1, infos.Adresse2}) {
    if (adresse.trimmed().isEmpty()) continue;
    grille->addWidget(Texte(adresse, FContact), rang++, 0, 1, 2);
  }
  // Adds one row and moves rang on through the reference capture, so the order of the calls below
  // is the order on screen. A null libelle gives an empty left label, and the pair is kept for the
  // visibility pass and for ValeurContact.
  const auto ligne = [&](const TexteRessource* libelle, QLabel* valeur) {
    auto* gauche = new QLabel(libelle ? libelle->Charger() : QString(), FContact);
    gauche->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grille->addWidget(gauche, rang, 0);
    grille->addWidget(valeur, rang++, 1);
    FLignesContact.emplace_back(gauche, valeur);
  };
  auto* telephone = Texte(infos.Telephone, FContact);
  telephone->setFont(gras);
  ligne(&SLibelleTelephone, telephone);
  auto* fax = Texte(infos.Fax, FContact);
  fax->setFont(gras);
  ligne(&SLibelleFax, fax);
  QLabel* mail = Lien(FContact);
  DefinirLien(mail, infos.EMail);
  // The address is captured by value: infos refers to a temporary of the caller that no longer
  // exists when the link is clicked.
  connect(mail, &QLabel::linkActivated, this, [adresse = infos.EMail] {
    LancerProcessus(u"mailto:"_qs + adresse, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
  });
  ligne(&SLibelleEMail, mail);
  const QString web = AdresseWebAPropos(infos.SiteWeb);
  QLabel* site = Lien(FContact);
  DefinirLien(site, web);
  connect(site, &QLabel::linkActivated, this, [web] {
    LancerProcessus(web, {}, QString(), u"open"_qs, false, kAffichageNormal, true);
  });
  ligne(&SLibelleSiteWeb, site);
  QLabel* credits = Lien(FContact);
  DefinirLien(credits, SCreditsOpenSource.Charger());
  // SurCredits is read at the click, so it can be assigned after Preparer; while it is empty the
  // link does nothing.
  connect(credits, &QLabel::linkActivated, this, [this] {
    if (SurCredits) SurCredits();
  });
  ligne(nullptr, credits);
  // Both labels of a row are hidden together, so that no label such as "Fax :" stands without its
  // value. QGridLayout gives hidden widgets no room.
  for (const auto& [gauche, valeur] : FLignesContact) {
    const bool vide = valeur->property(kValeurContact).toString().isEmpty();
    gauche->setVisible(!vide);
    valeur->setVisible(!vide);
  }
  // Without any contact detail the block says nothing.
  const bool aucun = infos.Societe.isEmpty() && infos.Adresse1.trimmed().isEmpty() &&
                     infos.Adresse2.trimmed().isEmpty() && infos.Telephone.isEmpty() && infos.Fax.isEmpty() &&
                     infos.EMail.isEmpty() && infos.SiteWeb.isEmpty();
  // The credits are left out of the test although their row is never empty: an identity without
  // contact details hides them along with the rest.
  FContact->setHidden(aucun);
}

// Matches the text shown on the left, such as "Fax :", and not a key. isHidden is used because it
// is false for a row that would show once the box opens, whereas isVisible would be false until
// then. The credits row has an empty left label, so an empty libelle finds it.
QString TFicheAProposDe::ValeurContact(const QString& libelle) const {
  for (const auto& [gauche, valeur] : FLignesContact)
    if (gauche->text() == libelle && !valeur->isHidden()) return valeur->property(kValeurContact).toString();
  return QString();
}

// Returns the full title and the version joined by a space, as Preparer wrote them; empty before
// that.
QString TFicheAProposDe::NomApplication() const { return FNom->text(); }

// The identity is ignored: one banner serves them all. Preparer loads the name with
// ChargerJPEGRessource, so it must designate a JPEG resource.
QString TFicheAProposDeTremline::NomRessourceBanniere(IInformationApplication* /*identite*/) {
  return u"AProposBaseVelmo"_qs;
}

// Loaded with ChargerPNGRessource, so this name must designate a PNG resource.
QString TFicheAProposDeTremline::NomRessourceIcone(IInformationApplication* /*identite*/) {
  return u"IconeLogoVelmo"_qs;
}

}  // namespace orvane
