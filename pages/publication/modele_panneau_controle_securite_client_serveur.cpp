/*
 * Turns the connected workstations held by the security cache into sorted rows and drawn cells.
 * ChargerDepuisCache reads the level and the list, and RemplirTable rebuilds the table from them.
 * Cellule then answers on demand: PosteALaLigne finds the row's workstation through the index of
 * the current sort kind, and the text and look are worked out from it. A change of sort kind
 * therefore needs no reload, though it alters the look of the address column as well as the order.
 */
#include "pages/publication/modele_panneau_controle_securite_client_serveur.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/instants.h"
#include "foundation/values/reglages_regionaux.h"
#include "pages/publication/gestion_cache_parametres_securite.h"

#include <QLoggingCategory>

#include <algorithm>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcPanneauControle, "orvane.pages.securite")

// Beyond this a tick count cannot be moved to the system clock without
// overflowing: 2^62 ms is some 146 million years.
constexpr int64_t kCompteurMax = int64_t{1} << 62;

// The time of a tick count in the short time format; empty for a count that
// no date-time can show.
QString TexteHeure(int64_t compteur) {
  if (compteur > kCompteurMax || compteur < -kCompteurMax) return {};
  try {
    const TFormatSettings reglages = ReglagesRegionauxCourants();
    return FormatDateTime(reglages.ShortTimeFormat, CompteurEnDateTime(compteur, false), reglages);
  } catch (const Exception&) {
    // The cell stays blank instead of letting a formatting error reach the drawing of the list.
    return {};
  }
}

}  // namespace

const std::array<TypeDescriptionColonnePanneauControle, kNombreColonnesPanneauControle>& ColonnesPanneauControle() {
  // The position in this table carries meaning: GenreTriDeColonne adds it to tpcHeure and
  // NomColonneDeGenreTri subtracts it again, so moving a row changes the sort its name stands for.
  static const std::array<TypeDescriptionColonnePanneauControle, kNombreColonnesPanneauControle> colonnes = {{
      {u"ColPosteconnecteHeure", 94, &SPanneauControleColonneHeure, nullptr},
      {u"ColPosteconnecteIP", 240, &SPanneauControleColonneIP, &SPanneauControleHintIP},
      {u"ColPosteconnecteEtat", 54, &SPanneauControleColonneEtat, &SPanneauControleHintEtat},
      {u"ColPosteconnecteNbSusp", 68, &SPanneauControleColonneNbSusp, &SPanneauControleHintNbSusp},
  }};
  return colonnes;
}

uint8_t GenreTriDeColonne(const QString& nom) {
  // The columns are in the order of the sort kinds.
  for (size_t c = 0; c < ColonnesPanneauControle().size(); ++c)
    if (nom == QStringView(ColonnesPanneauControle()[c].Nom)) return static_cast<uint8_t>(tpcHeure + c);
  // 0 is no sort kind; SetGenreTri turns it into tpcHeure.
  return 0;
}

QString NomColonneDeGenreTri(uint8_t genreTri) {
  // Kind 2 gives index 1, ColPosteconnecteIP; kinds 0 and 9 both fall back to index 0.
  const size_t c = genreTri >= tpcHeure && genreTri <= tpcSuspensions ? genreTri - tpcHeure : 0;
  return QString::fromUtf16(ColonnesPanneauControle()[c].Nom);
}

QString LibelleDerniereConnexion(int32_t niveau) {
  switch (niveau) {
    case 1: return SDernieresConnexions60Minutes.Charger();
    case 2:
    case 3: return SDernieresConnexions30Minutes.Charger();
    case 4: return SDernieresConnexions10Minutes.Charger();
    default: return {};
  }
}

// The cap is read once, here: a later change of the option reaches this model through
// SetNombreMaxPostes. The table belongs to the model, which frees it in its destructor.
TModelePanneauControleSecuriteClientServeur::TModelePanneauControleSecuriteClientServeur()
    : FTable(Creer<TXiIPPosteConnecte>()), FNombreMaxPostes(OptionsAdminServeur().NombreMaxPostesConnectes) {}

TModelePanneauControleSecuriteClientServeur::~TModelePanneauControleSecuriteClientServeur() { FTable->Free(); }

void TModelePanneauControleSecuriteClientServeur::ChargerDepuisCache(TGestionCacheParametresSecurite* cache) {
  if (!cache) {
    FNiveau = 0;
    // Without this the rows of an earlier cache would stay.
    RemplirTable({});
    return;
  }
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction{};
  TypeTableauIPBlackListage entrees;
  cache->LireParametres(FNiveau, filtrage, parInterdiction, interdiction, entrees);
  RemplirTable(cache->LirePostesConnectes());
}

void TModelePanneauControleSecuriteClientServeur::RemplirTable(const TypeTableauIPPosteConnecte& postes) {
  FTable->Vider();
  size_t nombre = postes.size();
  // A negative cap is raised to 0 before the cast; as a size_t, -1 would become a huge number and
  // nothing would be cut.
  const size_t max = static_cast<size_t>(std::max(FNombreMaxPostes, 0));
  if (nombre > max) {
    qCWarning(lcPanneauControle).noquote()
        << Format(SPostesConnectesCoupes, {static_cast<long long>(nombre), static_cast<long long>(max)});
    // The cut comes before duplicates are dropped, so they use up the cap: with a cap of 3 and a
    // duplicate among the first three, two rows remain.
    nombre = max;
  }
  for (size_t i = 0; i < nombre; ++i) {
    const TypeIPPosteConnecte& poste = postes[i];
    if (FTable->AjouterArticle(poste) == 0) {
      qCWarning(lcPanneauControle).noquote()
          << Format(SPosteConnecteEnDouble, {poste.IP.EnChaine() + u' ' + poste.IdentifiantMachine});
    }
  }
  // A second pass is needed because the count depends on the whole table; taken while adding, it
  // would miss workstations still to come. The count includes the entry itself, so 2 means one
  // other workstation at that address.
  for (const Cardinal numero : FTable->NumerosArticles()) {
    TypeIPPosteConnecte poste;
    if (!FTable->LireArticle(numero, poste) || !poste.IdentifiantMachine.isEmpty()) continue;
    if (NombreEnregistremenIPDansListeIPPosteConnecte(poste) == 2) FTable->SupprimerArticle(numero);
  }
}

int32_t TModelePanneauControleSecuriteClientServeur::NombreEnregistremenIPDansListeIPPosteConnecte(
    const TypeIPPosteConnecte& poste) const {
  // The 1 limits the match to the first part of the index's key, the address, so machine
  // identifiers play no part.
  return FTable->ParAdresse()->NombreCorrespondances(poste, 1);
}

void TModelePanneauControleSecuriteClientServeur::SetGenreTri(uint8_t genreTri) {
  FGenreTri = genreTri >= tpcHeure && genreTri <= tpcSuspensions ? genreTri : uint8_t{tpcHeure};
}

bool TModelePanneauControleSecuriteClientServeur::PosteALaLigne(int32_t ligne, TypeIPPosteConnecte& poste) const {
  if (ligne < 0 || ligne >= NombreLignes()) return false;
  // Rows count from 0 and index positions from 1.
  return FTable->ComparaisonSelonTri(FGenreTri)->LireArticle(ligne + 1, poste) != 0;
}

TypeCellulePosteConnecte TModelePanneauControleSecuriteClientServeur::Cellule(TypeColonnePanneauControle colonne,
                                                                              int32_t ligne) const {
  TypeCellulePosteConnecte cellule;
  TypeIPPosteConnecte poste;
  if (!PosteALaLigne(ligne, poste)) return cellule;
  switch (colonne) {
    case cpcHeure: cellule.Texte = TexteHeure(poste.TickcountDernierEvenement); break;
    case cpcIP: {
      const QString adresse = poste.IP.EnChaine();
      if (poste.IdentifiantMachine.isEmpty()) {
        cellule.Texte = adresse;
        cellule.Gras = FGenreTri == tpcAdresse;
      } else if (FGenreTri == tpcAdresse && NombreEnregistremenIPDansListeIPPosteConnecte(poste) > 1) {
        // The indent places the machine under its address. Two identified machines sharing an
        // address both come here, even with no unidentified entry above them.
        cellule.Texte = u"   "_qs + poste.IdentifiantMachine + u" ("_qs + adresse + u')';
        cellule.Italique = true;
      } else {
        cellule.Texte = adresse + u" - "_qs + poste.IdentifiantMachine;
      }
      break;
    }
    case cpcEtat:
      if (poste.EnBlackListe) {
        cellule.Texte = u"S"_qs;
        cellule.Centre = true;
        cellule.FondRouge = true;
      }
      break;
    case cpcNbSusp: {
      const bool debug = OptionsLibrairies().debug;
      const auto suspensions = static_cast<long long>(poste.NombreSuspension);
      const auto points = static_cast<long long>(poste.PointBlackList);
      if (poste.NombreSuspension > 0) {
        cellule.TexteRouge = true;
        cellule.Texte = debug ? Format(u"%d (%d)", {suspensions, points}) : QString::number(suspensions);
      } else if (debug) {
        cellule.Texte = Format(u"(%d)", {points});
      }
      // A cell left without text keeps the default look.
      cellule.Centre = !cellule.Texte.isEmpty();
      break;
    }
  }
  return cellule;
}

}  // namespace orvane
