/*
 * Keeps the list of remote servers and the remote mode in memory, and mirrors them in one XML
 * section of the application's settings. The constructor loads the section; after that, each
 * change to the list or the mode rewrites the whole section. Changes to the list are then
 * announced to the subscribers, after the save, so that a subscriber which reads the list finds it
 * up to date. A change of address or port takes a longer path: two deferred jobs come back later
 * to delete the entry and add its replacement.
 */
#include "console/distance/liste_serveurs_administres_a_distance.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QLoggingCategory>

#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcListeDistante, "orvane.console.listedistante")

constexpr char16_t kElementActive[] = u"ACTIVE";
constexpr char16_t kElementServeurs[] = u"SERVEURS";
constexpr char16_t kElementServeur[] = u"SERVEUR";
constexpr char16_t kElementNomDomaine[] = u"NOMDOMAINE";
constexpr char16_t kElementPortTcp[] = u"PORTTCP";
constexpr char16_t kElementNom[] = u"NOM";
constexpr char16_t kElementDescription[] = u"DESCRIPTION";
constexpr char16_t kElementFamille[] = u"FAMILLEADRESSERETENUE";
constexpr char16_t kElementAdresse[] = u"ADRESSERETENUE";

// True only when the query succeeds and yields a node, so callers can use fils without another
// test.
bool Fils(const TNoeudDom& parent, const char16_t* nom, TNoeudDom& fils) {
  return parent.selectSingleNode(QString::fromUtf16(nom), fils) && fils;
}

// A decimal integer, an optional sign first, within [0, maximum].
bool LireEntier(const QString& texte, uint32_t maximum, uint32_t& valeur) {
  bool ok = false;
  const qlonglong v = texte.toLongLong(&ok, 10);
  // toLongLong accepts spaces around the digits, so the comparison with the trimmed text is what
  // refuses " 80". The bound is checked before the cast: with a maximum of 0xFFFF, 65535 passes
  // and 65536 is refused.
  if (!ok || v < 0 || v > maximum || texte.trimmed() != texte) return false;
  valeur = static_cast<uint32_t>(v);
  return true;
}

// One SERVEUR element; false when a number or the address cannot be read.
bool LireServeur(const TNoeudDom& element, TypeServeurAdministreADistance& s) {
  TNoeudDom fils;
  // The three texts are optional and stay at their defaults when absent; the port and the family
  // are required, and the entry is refused without them.
  if (Fils(element, kElementNomDomaine, fils)) s.AdresseServeur = fils.text();
  uint32_t port = 0;
  if (!Fils(element, kElementPortTcp, fils) || !LireEntier(fils.text(), 0xFFFF, port)) return false;
  s.PortServeur = static_cast<uint16_t>(port);
  if (Fils(element, kElementNom, fils)) s.Nom = fils.text();
  if (Fils(element, kElementDescription, fils)) s.Description = fils.text();
  uint32_t famille = 0;
  if (!Fils(element, kElementFamille, fils) || !LireEntier(fils.text(), 0xFFFF, famille)) return false;
  // Without a family there is no retained address to read: the entry is valid and AdresseIPRetenue
  // keeps its default.
  if (famille == plateforme::kFamilleNonPrecisee) return true;
  // An absent address element is passed on as an empty text, and the conversion's result decides
  // whether the entry is kept.
  const QString adresse = Fils(element, kElementAdresse, fils) ? fils.text() : QString();
  return EssayerChaineEnAdresseWinsock(s.AdresseIPRetenue, static_cast<uint16_t>(famille), adresse);
}

void AjouterTexte(const TNoeudDom& parent, const char16_t* nom, const QString& texte) {
  TXMLUtils::AjouterNoeudTexte(parent, QString::fromUtf16(nom), texte);
}

}  // namespace

bool LireSectionListeServeursADistance(const TNoeudDom& section, std::vector<TypeServeurAdministreADistance>& serveurs,
                                       bool& modeDistant) {
  TNoeudDom actif;
  // Without an ACTIVE element the caller's value stays unchanged. The comparison is exact: "1" or
  // "True" gives false.
  if (Fils(section, kElementActive, actif)) modeDistant = actif.text() == u"true"_qs;
  TListeNoeudsDom elements;
  section.selectNodes(QString::fromUtf16(kElementServeurs) + u'/' + QString::fromUtf16(kElementServeur), elements);
  bool complet = true;
  for (const TNoeudDom& element : elements) {
    TypeServeurAdministreADistance s;
    // Identifiers are not stored in the XML. Each reading makes new ones, so an identifier must
    // not be kept from one run to the next.
    s.Identifiant = TOvFactoryGUID::CreateGUID();
    if (!LireServeur(element, s)) {
      qCWarning(lcListeDistante).noquote()
          << "liste des serveurs distants : serveur illisible retiré :" << element.xml().left(200);
      // One unreadable element does not stop the reading: of three with a bad second, two are kept
      // and the result is false, which makes ChargerListe save the list again.
      complet = false;
      continue;
    }
    serveurs.push_back(std::move(s));
  }
  return complet;
}

// Only adds elements and clears nothing, so the section must come in empty; EnregistrerListe sees
// to that by removing the old ones first. The element names and the "true" text must stay in step
// with LireSectionListeServeursADistance and LireServeur.
void EcrireSectionListeServeursADistance(const TNoeudDom& section,
                                         const std::vector<TypeServeurAdministreADistance>& serveurs,
                                         bool modeDistant) {
  AjouterTexte(section, kElementActive, modeDistant ? u"true"_qs : u"false"_qs);
  const TNoeudDom liste = TXMLUtils::AjouterNoeudFils(section, QString::fromUtf16(kElementServeurs));
  for (const TypeServeurAdministreADistance& s : serveurs) {
    const TNoeudDom element = TXMLUtils::AjouterNoeudFils(liste, QString::fromUtf16(kElementServeur));
    const uint16_t famille = s.AdresseIPRetenue.Famille();
    AjouterTexte(element, kElementNomDomaine, s.AdresseServeur);
    AjouterTexte(element, kElementPortTcp, QString::number(s.PortServeur));
    AjouterTexte(element, kElementNom, s.Nom);
    AjouterTexte(element, kElementDescription, s.Description);
    AjouterTexte(element, kElementFamille, QString::number(famille));
    AjouterTexte(element, kElementAdresse,
                 famille == plateforme::kFamilleNonPrecisee ? QString() : AdresseWinsockEnChaine(s.AdresseIPRetenue));
  }
}

// The loading comes last, in the body, because it uses FPersistance and may already save. It
// notifies nobody: subscribers have to read the initial list themselves.
TListeServeursAdministresADistance::TListeServeursAdministresADistance(IPersistanceParametresApplicatif* persistance,
                                                                       IGestionTraitementDiffere* traitements,
                                                                       std::vector<uint16_t> portsInterdits)
    : TObjetInterfacable(true),
      FPersistance(persistance),
      FPortsInterdits(std::move(portsInterdits)),
      FAbonnes(TInvocateurMultiple::Creer<IAbonneListeServeursAdministresADistance>(geiPoursuivre)),
      FTraitements(traitements) {
  ChargerListe();
}

TListeServeursAdministresADistance::~TListeServeursAdministresADistance() = default;

void TListeServeursAdministresADistance::ChargerListe() {
  // Without a persistence object the list still works, but in memory only; EnregistrerListe has
  // the same test.
  if (!FPersistance) return;
  TNoeudDom section;
  bool depuisPartage = false;
  int32_t version = 0;
  if (!FPersistance->TrouverSection(QString::fromUtf16(kSectionListeServeursADistance), section, depuisPartage,
                                    version) ||
      !section)
    return;
  // After an incomplete reading the list is saved at once, so the elements left out also leave the
  // stored section and are not reported again at the next start.
  if (!LireSectionListeServeursADistance(section, FServeurs, FModeDistant)) EnregistrerListe();
}

void TListeServeursAdministresADistance::EnregistrerListe() {
  if (!FPersistance) return;
  const QString nom = QString::fromUtf16(kSectionListeServeursADistance);
  // Every copy goes: a second one left behind would be read at the next start.
  const TNoeudDom racine = FPersistance->Racine();
  // The search starts afresh after each removal and ends when no copy is found: two copies take
  // three searches. This must precede the call to Section, or the loop would remove the new
  // section as well.
  for (TNoeudDom ancienne; racine && racine.selectSingleNode(nom, ancienne) && ancienne;) racine.removeChild(ancienne);
  const TNoeudDom section = FPersistance->Section(nom, kVersionSectionListeServeursADistance, true);
  EcrireSectionListeServeursADistance(section, FServeurs, FModeDistant);
  FPersistance->Sauver();
}

// The index holds only until the next addition or deletion; callers use it at once and keep the
// identifier instead.
int32_t TListeServeursAdministresADistance::Indice(const QString& identifiant) const {
  for (size_t i = 0; i < FServeurs.size(); ++i)
    if (FServeurs[i].Identifiant == identifiant) return static_cast<int32_t>(i);
  return -1;
}

void TListeServeursAdministresADistance::GetServeurADistance(TypeServeurAdministreADistance& serveur,
                                                             const QString& identifiant) {
  const int32_t i = Indice(identifiant);
  // An unknown identifier raises here, whereas ModifierServeurADistance and
  // SupprimerServeurADistance ignore it silently.
  if (i < 0) throw Exception(SServeurADistanceIntrouvable.Charger());
  serveur = FServeurs[static_cast<size_t>(i)];
}

void TListeServeursAdministresADistance::AjouterServeurADistance(QString& identifiant,
                                                                 const TypeServeurAdministreADistance& serveur) {
  TypeServeurAdministreADistance s = serveur;
  // The identifier in the given record is ignored and replaced, so adding the same server twice
  // makes two distinct entries.
  s.Identifiant = TOvFactoryGUID::CreateGUID();
  identifiant = s.Identifiant;
  FServeurs.push_back(std::move(s));
  EnregistrerListe();
  InvocateurDe<IAbonneListeServeursAdministresADistance>(FAbonnes)->SurAjoutServeurAdministreADistance(identifiant);
}

void TListeServeursAdministresADistance::ModifierServeurADistance(const QString& identifiant,
                                                                  const TypeServeurAdministreADistance& serveur) {
  const int32_t i = Indice(identifiant);
  if (i < 0) return;
  TypeServeurAdministreADistance& s = FServeurs[static_cast<size_t>(i)];
  // Another address or port means another server. Going from port 8191 to 8192 changes nothing in
  // the list yet: the deletion is queued, then the addition. Once both have run, the entry has a
  // new identifier and stands at the end of the list, and subscribers have seen a deletion and an
  // addition, not a modification.
  if (s.AdresseServeur != serveur.AdresseServeur || s.PortServeur != serveur.PortServeur) {
    FTraitements->AjouterTraitement(
        IPtr<ITraitementDiffere>(Creer<TTraitementDiffereSuppressionServeur>(this, identifiant)).get(), true);
    FTraitements->AjouterTraitement(
        IPtr<ITraitementDiffere>(Creer<TTraitementDiffereAjoutServeur>(this, serveur)).get(), true);
    return;
  }
  // Reached only with the same address and port, so the entry keeps its identifier, its position
  // and its AdresseIPRetenue.
  s.Nom = serveur.Nom;
  s.AdresseServeur = serveur.AdresseServeur;
  s.PortServeur = serveur.PortServeur;
  s.Description = serveur.Description;
  EnregistrerListe();
  // The caller's text may belong to the entry itself; the copy stays valid even if a subscriber
  // changes the list during the notification.
  const QString id = identifiant;
  InvocateurDe<IAbonneListeServeursAdministresADistance>(FAbonnes)->SurModificationServeurAdministreADistance(id);
}

void TListeServeursAdministresADistance::SupprimerServeurADistance(const QString& identifiant) {
  const int32_t i = Indice(identifiant);
  if (i < 0) return;
  // The caller's text may live in the entry that goes.
  const QString id = identifiant;
  FServeurs.erase(FServeurs.begin() + i);
  EnregistrerListe();
  InvocateurDe<IAbonneListeServeursAdministresADistance>(FAbonnes)->SurSuppressionServeurAdministreADistance(id);
}

void TListeServeursAdministresADistance::SetModeDistant(bool modeDistant) {
  // An unchanged mode costs no write. A changed one is saved, but the subscribers are not told.
  if (modeDistant == FModeDistant) return;
  FModeDistant = modeDistant;
  EnregistrerListe();
}

IPtr<IInvocateurMultiple> TListeServeursAdministresADistance::AbonnesListeServeursADistance() { return FAbonnes; }

bool TListeServeursAdministresADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IListeServeursAdministresADistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TTraitementDiffereSuppressionServeur::TTraitementDiffereSuppressionServeur(IListeServeursAdministresADistance* liste,
                                                                           const QString& identifiant)
    : FListe(liste), FIdentifiant(identifiant) {}

// The entry is looked up when the job runs, not when it is queued: if it has gone meanwhile, the
// deletion does nothing.
bool TTraitementDiffereSuppressionServeur::Executer() {
  FListe->SupprimerServeurADistance(FIdentifiant);
  return true;
}

TTraitementDiffereAjoutServeur::TTraitementDiffereAjoutServeur(IListeServeursAdministresADistance* liste,
                                                               const TypeServeurAdministreADistance& serveur)
    : FListe(liste), FServeur(serveur) {}

bool TTraitementDiffereAjoutServeur::Executer() {
  // The new identifier is dropped here; subscribers receive it through
  // SurAjoutServeurAdministreADistance.
  QString identifiant;
  FListe->AjouterServeurADistance(identifiant, FServeur);
  return true;
}

}  // namespace orvane
