/*
 * Mirrors the list of remote servers as table rows and carries the user's edits back to it.
 * Configurer fills the rows from the list; edits and additions are written to the list first and
 * to the table after, while a removal changes the list and then rebuilds every row.
 * IdentifiantUnique links a row to its list entry, whereas the article number only locates the row
 * in the table. The free functions hold the typing rules and titles of the columns and need no
 * table.
 */
#include "console/serveurs/table_aff_serveur_a_distance.h"

#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/entite_administrable.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "foundation/text/chaines.h"

#include <QCollator>

namespace orvane {

namespace {

constexpr int32_t kLongueurMaxNom = 100;
constexpr int32_t kLongueurMaxNomDomaine = 255;
// Bounds the number of characters typed, not the value of the port.
constexpr int32_t kLongueurMaxPort = 30;
constexpr int32_t kLongueurMaxDescription = 255;

}  // namespace

// On false, regle is left as the caller passed it.
bool RegleSaisieServeurADistance(int32_t colonne, TypeRegleSaisieServeurADistance& regle) {
  switch (colonne) {
    case kColonneNomServeurADistance: regle = {kLongueurMaxNom, true}; return true;
    case kColonneNomDomaineServeurADistance: regle = {kLongueurMaxNomDomaine, true}; return true;
    case kColonnePortServeurADistance: regle = {kLongueurMaxPort, true}; return true;
    case kColonneDescriptionServeurADistance: regle = {kLongueurMaxDescription, false}; return true;
    default: return false;
  }
}

QString TitreColonneServeurADistance(int32_t colonne) {
  switch (colonne) {
    case kColonneNomServeurADistance: return SColonneNomServeurADistance.Charger();
    case kColonneNomDomaineServeurADistance: return SColonneNomDomaineServeurADistance.Charger();
    case kColonnePortServeurADistance: return SColonnePortServeurADistance.Charger();
    case kColonneDescriptionServeurADistance: return SColonneDescriptionServeurADistance.Charger();
    default: return {};
  }
}

// The port has a typing rule but is refused here, because its cell holds a number and not a text.
// The caller's text is replaced only on success: "  Lycée  " becomes "Lycée", while three blanks
// typed as a name give false and stay as they were. The same blanks typed as a description are
// accepted and become an empty text, since that column is not mandatory.
bool AccepterTexteServeurADistance(int32_t colonne, QString& texte) {
  TypeRegleSaisieServeurADistance regle;
  if (colonne == kColonnePortServeurADistance || !RegleSaisieServeurADistance(colonne, regle)) return false;
  const QString garde = ElaguerBlancsEtControles(texte).toString();
  if (regle.Obligatoire && garde.isEmpty()) return false;
  texte = garde;
  return true;
}

// A null entity gives a null list, which Configurer shows as an empty table.
TTableAffServeurADistance::TTableAffServeurADistance(TEntiteAdministrableListeServeursADistance* entite)
    : TTableAff(u"FValeurTri"_qs, QString(), QString(), QString(), QString(), {u"IdentifiantUnique"_qs}),
      FEntiteListeServeurs(entite),
      FListeServeurs(entite ? entite->Liste() : nullptr) {}

TTableAffServeurADistance::~TTableAffServeurADistance() = default;

void TTableAffServeurADistance::Configurer() {
  Vider();
  if (!FListeServeurs) return;
  for (const TypeServeurAdministreADistance& serveur : FListeServeurs->ServeursADistance()) {
    TypeAffServeurADistance ligne;
    ligne.Nom = serveur.Nom;
    ligne.NomDomaine = serveur.AdresseServeur;
    ligne.Port = serveur.PortServeur;
    ligne.Description = serveur.Description;
    ligne.IdentifiantUnique = serveur.Identifiant;
    // Has to start from 0 for each entry: the call below writes the new article's number into it,
    // and a number kept from the previous turn would make the next server replace that row instead
    // of adding one.
    Cardinal numero = 0;
    AjouterOuModifierServeurADistance(ligne, numero);
  }
  // Done once after the loop, so the rows come in list order and are sorted when all of them are
  // present.
  MajVisibilitesEtTri();
}

void TTableAffServeurADistance::AjouterOuModifierServeurADistance(const TypeAffServeurADistance& ligne,
                                                                  Cardinal& numero) {
  if (numero != 0)
    EcrireArticle(numero, ligne);
  else
    numero = AjouterArticle(ligne);
}

void TTableAffServeurADistance::StockerCelluleServeurADistance(Cardinal numero, const TypeAffServeurADistance& ligne,
                                                               int32_t colonne) {
  TypeServeurAdministreADistance serveur;
  // The whole entry is read first because ModifierServeurADistance takes a complete record. Only
  // the field of the edited column is then replaced, and the others go back with the values the
  // list already had.
  FListeServeurs->GetServeurADistance(serveur, ligne.IdentifiantUnique);
  switch (colonne) {
    case kColonneNomServeurADistance: serveur.Nom = ligne.Nom; break;
    case kColonneNomDomaineServeurADistance: serveur.AdresseServeur = ligne.NomDomaine; break;
    case kColonnePortServeurADistance: serveur.PortServeur = ligne.Port; break;
    case kColonneDescriptionServeurADistance: serveur.Description = ligne.Description; break;
    // An unknown column leaves before the list or the table is written.
    default: return;
  }
  // The list comes before the table: if it raises, the row still shows the former value.
  FListeServeurs->ModifierServeurADistance(ligne.IdentifiantUnique, serveur);
  AjouterOuModifierServeurADistance(ligne, numero);
}

Cardinal TTableAffServeurADistance::AjouterNouveauServeurADistance(const TypeAffServeurADistance& ligne) {
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = ligne.NomDomaine;
  serveur.PortServeur = ligne.Port;
  serveur.Nom = ligne.Nom;
  serveur.Description = ligne.Description;
  QString identifiant;
  // The list hands back the new entry's identifier through the first argument. It is put into a
  // copy of the row, without which later edits or a removal could not find the entry again.
  FListeServeurs->AjouterServeurADistance(identifiant, serveur);
  TypeAffServeurADistance ajoutee = ligne;
  ajoutee.IdentifiantUnique = identifiant;
  Cardinal numero = 0;
  AjouterOuModifierServeurADistance(ajoutee, numero);
  return numero;
}

bool TTableAffServeurADistance::SupprimerServeurADistance(Cardinal numero) {
  TypeAffServeurADistance ligne;
  // 0 stands for no article, as in AjouterOuModifierServeurADistance. The row is read before the
  // question is asked because its identifier is what the list needs.
  if (numero == 0 || !TryLireArticle(numero, ligne)) return false;
  if (DemanderConfirmation(SConfirmationSuppressionServeurADistance.Charger(), QString()) != kResultatOui) return false;
  FListeServeurs->SupprimerServeurADistance(ligne.IdentifiantUnique);
  // The table is emptied and filled again, so article numbers obtained before this call should not
  // be reused.
  Configurer();
  return true;
}

bool TTableAffServeurADistance::AdministrerServeurADistance(Cardinal numero) {
  TypeAffServeurADistance ligne;
  if (numero == 0 || !TryLireArticle(numero, ligne) || !FEntiteListeServeurs) return false;
  // Subscribers receive the list's identifier, not the article number, which has a meaning only
  // inside this table.
  InvocateurDe<IAbonneDemandeActionSurEntiteAdministrable>(FEntiteListeServeurs->AbonnesDemandeAction())
      ->BasculerVers(ligne.IdentifiantUnique);
  return true;
}

// Reads the number back from FValeurTri, the field named to the base class in the constructor.
Cardinal TTableAffServeurADistance::GetNumeroArticleRef(const TypeAffServeurADistance& ligne) {
  return static_cast<Cardinal>(ligne.FValeurTri);
}

bool TTableAffServeurADistance::CalculerVisibiliteArticle(const TypeAffServeurADistance& /*ligne*/) { return true; }

bool TTableAffServeurADistance::Completer(TypeAffServeurADistance& /*ligne*/, int32_t /*colonne*/) { return false; }

int32_t TTableAffServeurADistance::ComparerPourTri(const TypeAffServeurADistance& ligne1,
                                                   const TypeAffServeurADistance& ligne2) {
  // Names that differ only by case compare as equal: "Lycée" and "LYCÉE" give 0.
  QCollator collateur;
  collateur.setCaseSensitivity(Qt::CaseInsensitive);
  return collateur.compare(ligne1.Nom, ligne2.Nom);
}

QString TTableAffServeurADistance::GetTexteChampStd(Cardinal /*numero*/, const TypeAffServeurADistance& ligne,
                                                    int32_t colonne) {
  switch (colonne) {
    case kColonneNomServeurADistance: return ligne.Nom;
    case kColonneNomDomaineServeurADistance: return ligne.NomDomaine;
    case kColonnePortServeurADistance: return QString::number(ligne.Port);
    case kColonneDescriptionServeurADistance: return ligne.Description;
    default: return {};
  }
}

}  // namespace orvane
