/*
 * Fills the table of candidates for restoring a base. Actualiser resets the table and its sort,
 * adds the base in service, then turns the server's folders into masks, has the server search them
 * and adds a row for each file whose card it returns. Each row passes through
 * AjouterLigneRestauration, which splits the name, reads the card for counts and date, and only
 * then formats the date. Failures during the search are kept as state for the caller to query,
 * beside the rows already found.
 */
#include "timetable/infos_affichage_restauration_base.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/bases/recherche_fichiers.h"
#include "timetable/carte_identite.h"

#include <QDateTime>

#include <algorithm>
#include <span>

namespace orvane {

namespace {

using TypeLigneRestauration = TypeAffichageRestaurationBase;

// The card's count behind each count column, from TCAC_NbMatieres on.
constexpr TypeCompteCarteIdentite kComptesCarte[] = {
    CCI_Matieres,       CCI_Profs,
    CCI_Classes,        CCI_Parties,
    CCI_Groupes,        CCI_Salles,
    CCI_Sites,          CCI_Eleves,
    CCI_Responsables,   CCI_Personnels,
    CCI_Cours,          CCI_Conseils,
    CCI_Rencontres,     CCI_AbsencesRessources,
    CCI_Mefs,           CCI_ServicesPrevisionnels,
    CCI_Devoirs,        CCI_Evaluations,
    CCI_AbsencesEleves, CCI_Appreciations,
    CCI_Notes,
};
// The table is indexed by column minus TCAC_NbMatieres, so a new count column needs its entry
// here. Only the size is checked: entries in the wrong order would still compile and show counts
// under the wrong headings.
static_assert(std::size(kComptesCarte) == kNombreColonnesAffichageRestaurationBase - TCAC_NbMatieres);

// Gives -1 when the name has no separator. Callers add 1, so the folder is then empty and the file
// name is the whole text.
qsizetype FinRepertoire(const QString& nomComplet) {
  return std::max(nomComplet.lastIndexOf(u'\\'), nomComplet.lastIndexOf(u'/'));
}

// The separator a server's folder uses: "/" for a POSIX one, else "\".
QChar SeparateurServeur(const QString& repertoire) {
  // A folder with both separators, or with neither, takes "\".
  return repertoire.contains(u'/') && !repertoire.contains(u'\\') ? u'/' : u'\\';
}

// A final separator is not doubled: "/srv/sauv" and "/srv/sauv/" both give "/srv/sauv/a.sauv" for
// "a.sauv".
QString DansRepertoire(const QString& repertoire, const QString& nom) {
  if (repertoire.endsWith(u'\\') || repertoire.endsWith(u'/')) return repertoire + nom;
  return repertoire + SeparateurServeur(repertoire) + nom;
}

QString TexteGenre(TypeGenreLigneRestauration genre) {
  switch (genre) {
    case TypeGenreLigneRestauration::BaseEnService: return SGenreBaseEnService.Charger();
    case TypeGenreLigneRestauration::Archive: return SGenreArchivage.Charger();
    case TypeGenreLigneRestauration::Sauvegarde: return SGenreSauvegardeRestauration.Charger();
    case TypeGenreLigneRestauration::ArchiveMiseEnService: return SGenreArchiveMiseEnService.Charger();
  }
  // Reached only by a value outside the enumeration.
  return QString();
}

// An archive made before entry into service counts as a plain archive here; EstExceptionnel, set
// in AjouterLigneRestauration, keeps the difference.
TypeAffichageRestauration TypeDeGenre(TypeGenreLigneRestauration genre) {
  switch (genre) {
    case TypeGenreLigneRestauration::BaseEnService: return TypeAffichageRestauration::Memoire;
    case TypeGenreLigneRestauration::Sauvegarde: return TypeAffichageRestauration::Sauvegarde;
    default: return TypeAffichageRestauration::Archive;
  }
}

TDateTime MaintenantLocal() { return QDateTimeEnDateTime(QDateTime::currentDateTime()); }

}  // namespace

QString RepertoireFichierServeur(const QString& nomComplet) { return nomComplet.left(FinRepertoire(nomComplet) + 1); }

QString NomFichierServeur(const QString& nomComplet) { return nomComplet.mid(FinRepertoire(nomComplet) + 1); }

std::vector<TypeMasqueRestauration> MasquesRestauration(const QString& nomBaseSansExtension,
                                                        const QString& repertoireSauvegarde,
                                                        const QString& repertoireArchivage,
                                                        TypeModeAffichageListeRestauration mode) {
  std::vector<TypeMasqueRestauration> masques;
  const QString& r = nomBaseSansExtension;
  const auto ajouter = [&](const QString& repertoire, const QString& nom, TypeGenreLigneRestauration genre,
                           bool sousRepertoires) {
    // A skipped mask shifts the positions of those after it, so a kind must be read from the
    // returned vector and never from a fixed index.
    if (repertoire.isEmpty() || nom.isEmpty()) return;
    masques.push_back({DansRepertoire(repertoire, nom), genre, sousRepertoires});
  };
  // Backups take anything after the base name, whereas the archive masks below require "_" or
  // "-MS_" right after it.
  for (const char16_t* suffixe : {u".sauvs", u".sauv.zip", u".sauv"})
    ajouter(repertoireSauvegarde, r + u'*' + QString::fromUtf16(suffixe), TypeGenreLigneRestauration::Sauvegarde,
            false);
  ajouter(repertoireArchivage, r + u"_*.archs"_qs, TypeGenreLigneRestauration::Archive, false);
  ajouter(repertoireArchivage, r + u"_*.arch.zip"_qs, TypeGenreLigneRestauration::Archive, false);
  // The two modes tested here add masks; the other three keep the five common ones.
  if (mode == MALR_VELMO) {
    ajouter(repertoireArchivage, r + u"_*.arch"_qs, TypeGenreLigneRestauration::Archive, false);
    ajouter(repertoireArchivage, r + u"-MS_*.arch"_qs, TypeGenreLigneRestauration::ArchiveMiseEnService, false);
  } else if (mode == MALR_BRLVELMO) {
    // This name has no wildcard: the exact file is looked for, in the subfolders as well.
    ajouter(repertoireArchivage, r + u".arch.zip"_qs, TypeGenreLigneRestauration::Archive, true);
  }
  return masques;
}

void RemplirCompteursCarteIdentite(TypeAffichageRestaurationBase& ligne) {
  // The dashes are set first so that both early returns below, for an empty card and for an
  // unreadable one, leave them in place.
  for (int32_t c = TCAC_NbMatieres; c < kNombreColonnesAffichageRestaurationBase; ++c)
    ligne.*CompteColonneRestauration(static_cast<TypeColonneAffichageRestaurationBase>(c)) = u"-"_qs;
  if (ligne.StrCarteIdentite.isEmpty()) return;
  const IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
  try {
    carte->LireDepuisTexteXml(ligne.StrCarteIdentite);
  } catch (const Exception&) {
    // A card that cannot be read leaves the row as it is.
    return;
  }
  // The caller must format the date after this call, since the card's date may replace the one
  // given by the server.
  if (carte->DateEcriture() != 0) ligne.DateHeure = carte->DateEcriture();
  if (carte->NomBaseOriginal() != QString::fromUtf16(kAucuneValeurCarteIdentite))
    ligne.StrNomBaseOriginal = carte->NomBaseOriginal();
  for (int32_t c = TCAC_NbMatieres; c < kNombreColonnesAffichageRestaurationBase; ++c)
    ligne.*CompteColonneRestauration(static_cast<TypeColonneAffichageRestaurationBase>(c)) =
        carte->TexteCompte(kComptesCarte[c - TCAC_NbMatieres]);
}

// The two services are held through IPtr, but gestion is kept as a bare pointer, so the caller
// must keep it alive as long as this object. The table is owned here and freed in the destructor.
TInfosAffichageRestaurationBase::TInfosAffichageRestaurationBase(IServiceInfosFichiersServeur* serviceInfosFichiers,
                                                                 IServiceRechercheSauvegardeArchivage* serviceRecherche,
                                                                 IAdminGestionArchivageSauvegarde* gestion,
                                                                 int32_t nbLigneFixe, int32_t nbLigneFixeDansTable,
                                                                 TypeModeAffichageListeRestauration mode)
    : FServiceInfosFichiersServeur(serviceInfosFichiers),
      FServiceRechercheSauvegardeArchivage(serviceRecherche),
      FAdminGestionArchivageSauvegarde(gestion),
      FTableAffichage(Creer<TAffichageRestaurationBase>()),
      FNbLigneFixe(nbLigneFixe),
      FNbLigneFixeDansTableAffichage(nbLigneFixeDansTable),
      FModeAffichage(mode) {}

TInfosAffichageRestaurationBase::~TInfosAffichageRestaurationBase() { FTableAffichage->Free(); }

void TInfosAffichageRestaurationBase::Actualiser(const QString& nomCompletBaseEnService, IProgression* progression,
                                                 TypeGenreAffichageRestaurationBase genre) {
  // Set before the filling, which reads it to decide whether to search for files.
  FGenreAffichageRestaurationBase = genre;
  FTableAffichage->ViderLignes();
  // Each refresh returns to this sort, so one chosen through SetColsTriRestaurationBase has to be
  // applied again afterwards.
  FTableAffichage->SetColsTri({TCAC_DateHeure, TCAC_Type});
  RemplirTableRestauration(nomCompletBaseEnService, progression);
}

void TInfosAffichageRestaurationBase::AjouterLigneRestauration(TypeGenreLigneRestauration genre,
                                                               const QString& nomComplet, TDateTime date,
                                                               const QString& carte, uint32_t numeroOrdre) {
  TypeLigneRestauration ligne;
  ligne.TypeRestauration = TypeDeGenre(genre);
  ligne.EstExceptionnel = genre == TypeGenreLigneRestauration::ArchiveMiseEnService;
  ligne.StrTypeRestauration = TexteGenre(genre);
  ligne.StrNomFichierComplet = nomComplet;
  ligne.StrNomRepertoireSeul = RepertoireFichierServeur(nomComplet);
  ligne.StrNomFichierSeul = NomFichierServeur(nomComplet);
  ligne.DateHeure = date;
  ligne.StrCarteIdentite = carte;
  ligne.NumeroOrdre = numeroOrdre;
  // Must come before the formatting below, because it can change DateHeure.
  RemplirCompteursCarteIdentite(ligne);
  try {
    ligne.StrDateHeure = FormatDateTime(u"ddd dd/mm/yy hh:nn", ligne.DateHeure, ReglagesRegionauxPartages());
  } catch (const Exception&) {
    // A date beyond the calendar shows no text.
  }
  FTableAffichage->AjouterLigne(ligne);
}

void TInfosAffichageRestaurationBase::RemplirTableRestauration(const QString& nomCompletBaseEnService,
                                                               IProgression* progression) {
  // Both results describe the latest filling only, so they are cleared before any early return.
  FTraitementInterrompuParUtilisateur = false;
  FErreurListe.clear();
  QString carte;
  if (FServiceInfosFichiersServeur) {
    try {
      // A failure here costs only the counts: the base in service is still listed, and the error
      // is not kept in FErreurListe.
      carte = FServiceInfosFichiersServeur->CarteIdentiteBaseEnMemoire();
    } catch (const Exception&) {
      carte.clear();
    }
  }
  // The current time stands as the date unless the card holds a write date.
  AjouterLigneRestauration(TypeGenreLigneRestauration::BaseEnService, nomCompletBaseEnService, MaintenantLocal(), carte,
                           1);
  // Without the search service or the settings, the list stops at the base in service; so does any
  // kind of display other than GARB_SauvegardesEtArchives.
  if (!FServiceRechercheSauvegardeArchivage || !FAdminGestionArchivageSauvegarde) return;
  if (FGenreAffichageRestaurationBase != GARB_SauvegardesEtArchives) return;

  const QString nom = NomFichierServeur(nomCompletBaseEnService);
  // Only the last extension is cut: "ecole.v2.db" gives "ecole.v2", and a name without a dot is
  // kept whole.
  const qsizetype point = nom.lastIndexOf(u'.');
  const QString r = point < 0 ? nom : nom.left(point);
  bool fichierAjoute = false;
  try {
    const std::vector<TypeMasqueRestauration> masques = MasquesRestauration(
        r, FAdminGestionArchivageSauvegarde->GetParametresSauvegarde().RepertoireSauvegarde,
        FAdminGestionArchivageSauvegarde->GetParametresArchivage().RepertoireArchivage, FModeAffichage);
    // Happens when neither the backup nor the archive folder is set.
    if (masques.empty()) return;
    QStringList textes;
    // Bytes rather than bool, because std::vector<bool> has no contiguous storage to make a span
    // from.
    std::vector<uint8_t> sousRepertoires;
    for (const TypeMasqueRestauration& m : masques) {
      textes << m.Masque;
      sousRepertoires.push_back(m.AvecSousRepertoire ? 1 : 0);
    }
    // Three parallel lists: position i in each concerns the same file, and indices[i] is the
    // position in masques of the mask that found it. The order of textes must therefore stay that
    // of masques.
    TypeTableauNomsFichiers noms;
    TypeTableauIndicesMasques indices;
    TypeTableauDatesFichiers dates;
    FServiceRechercheSauvegardeArchivage->GetListeBases(
        std::span<const QString>(textes.constData(), static_cast<size_t>(textes.size())),
        std::span<const uint8_t>(sousRepertoires), noms, indices, dates);
    if (progression) {
      progression->SetOptions(OvPOPourcentageProgression);
      progression->SetValeurMin(1);
      // Kept at 1 or more so that the maximum never falls below the minimum when no file is found.
      progression->SetValeurMax(std::max<int32_t>(1, static_cast<int32_t>(noms.size())));
    }
    for (size_t i = 0; i < noms.size(); ++i) {
      QString carteFichier;
      // A file refused here gets no row but still advances the progress. Its order number stays
      // unused: with three files and the second refused, the rows are numbered 2 and 4.
      if (FServiceRechercheSauvegardeArchivage->GetInfosBase(noms[i], r, carteFichier)) {
        // A mask position or a date the server did not give: the backup kind, date 0.
        const int32_t indice = i < indices.size() ? indices[i] : -1;
        // The index comes from the server, so both bounds are checked before it is used.
        const TypeGenreLigneRestauration genre = indice >= 0 && static_cast<size_t>(indice) < masques.size()
                                                     ? masques[static_cast<size_t>(indice)].Genre
                                                     : TypeGenreLigneRestauration::Sauvegarde;
        AjouterLigneRestauration(genre, noms[i], i < dates.size() ? dates[i] : 0, carteFichier,
                                 static_cast<uint32_t>(i + 2));
        fichierAjoute = true;
      }
      if (progression) {
        progression->Avancer(1);
        // Tested after the file has been handled, so the row just added is kept; the exception
        // leaves the loop for the handler below.
        if (progression->Interruption()) throw EAbort();
      }
    }
  } catch (const EAbort&) {
    // The flag is raised only if no file row was added. After an interruption with at least one,
    // it stays false and the partial list remains, without an entry in FErreurListe.
    if (!fichierAjoute) FTraitementInterrompuParUtilisateur = true;
  } catch (const Exception& e) {
    // The rows found stay; the list says it is incomplete.
    FErreurListe = e.Message();
  }
}

// Counts the row of the base in service along with the files.
int32_t TInfosAffichageRestaurationBase::NombreDeRestaurationBase() const { return FTableAffichage->NombreArticles(); }

bool TInfosAffichageRestaurationBase::AffichageDeLigneNumero(int32_t numero,
                                                             TypeAffichageRestaurationBase& ligne) const {
  return FTableAffichage->LigneALaPosition(numero, ligne);
}

// The first column with that exact name wins. An unknown name cannot be told from the name of
// TCAC_Type itself, as both return the same column.
TypeColonneAffichageRestaurationBase TInfosAffichageRestaurationBase::GetColonneDeNom(const QString& nom) {
  for (int32_t c = 0; c < kNombreColonnesAffichageRestaurationBase; ++c) {
    const auto colonne = static_cast<TypeColonneAffichageRestaurationBase>(c);
    if (DescriptionColonneRestauration(colonne).Nom == nom) return colonne;
  }
  return TCAC_Type;
}

QString TInfosAffichageRestaurationBase::GetHintColonne(TypeColonneAffichageRestaurationBase colonne) {
  return DescriptionColonneRestauration(colonne).Hint;
}

TAffichageRestaurationBaseDynArray TInfosAffichageRestaurationBase::ColsTriRestaurationBase() const {
  return FTableAffichage->ColsTri();
}

void TInfosAffichageRestaurationBase::SetColsTriRestaurationBase(const TAffichageRestaurationBaseDynArray& colonnes) {
  FTableAffichage->SetColsTri(colonnes);
}

}  // namespace orvane
