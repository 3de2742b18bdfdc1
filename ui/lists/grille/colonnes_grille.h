// TColonnesGrille: the column descriptions of a grid (TOrvaneListe) in
// three tables, their lookups by name, number, rank and display position,
// their widths, visibility and order, and the super-columns that merge title
// cells. ActualiserColonnes (the grid's) turns the shown columns into the
// grid's column count and widths after each change here.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid. It owns the tables and the super-columns; it reads
// and writes the grid's sizes through its public operations.
//
//   liste.AjouterColonne(TInfoColonne::CreateNom(u"Nom"_qs, 120, {}).release());
//   liste.SetColonneVisible(u"Nom"_qs, false);
//
// Main thread only.
#pragma once

#include "ui/lists/grille/info_colonne.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orvane {

class TOrvaneListe;

class TColonnesGrille {
 public:
  explicit TColonnesGrille(TOrvaneListe& grille);
  ~TColonnesGrille();
  TColonnesGrille(const TColonnesGrille&) = delete;
  TColonnesGrille& operator=(const TColonnesGrille&) = delete;

  // Three tables: creation order (owns the columns; Numero is the 1-based
  // index there), the user's order or rank (hidden columns included), and
  // display order (grid column i shows element i; a display position is
  // i + 1). By-name lookups answer the first match of the table searched;
  // every lookup answers nil, -1, 0 or an empty string when nothing matches.
  //
  // Numbers the column, takes it (the creation table owns it) and shows it
  // last, Autorisee or not; answers its number.
  int32_t AjouterColonne(TAbstractInfoColonne* colonne);
  int32_t NombreColonnes() const;
  // First by rank.
  TAbstractInfoColonne* GetColonneParNom(const QString& nom) const;
  TAbstractInfoColonne* GetColonneParNumero(int32_t numero) const;
  TAbstractInfoColonne* GetColonneAfficheeParNom(const QString& nom) const;
  // The column shown at grid column col, nil when none.
  TAbstractInfoColonne* GetColonneAffichee(int32_t col) const;
  TAbstractInfoColonne* GetColonneAfficheeParPosition(int32_t position) const {
    return GetColonneAffichee(position - 1);
  }
  // By 0-based index in the user's order.
  TAbstractInfoColonne* GetColonneOrdonnee(int32_t indice) const;
  // First in creation order.
  int32_t GetNumeroColonne(const QString& nom) const;
  int32_t GetNumeroColonneAffichee(int32_t position) const;
  int32_t GetNumeroColonneOrdonnee(int32_t rang) const;
  QString GetNomColonne(int32_t numero) const;
  QString GetNomColonneAffichee(int32_t position) const;
  bool ColonneAffichee(const QString& nom) const;
  bool ColonneAfficheeParNumero(int32_t numero) const;
  // The 1-based rank in the user's order, -1 when the grid has no such column.
  int32_t GetRangColonne(const QString& nom) const;
  int32_t GetRangColonneParNumero(int32_t numero) const;
  // The 1-based display position; 0 for a hidden column, -1 for an unknown number.
  int32_t GetPositionAffichageColonne(int32_t numero) const;
  // The shown column whose right line a running sum of widths and lines from
  // column 0 reaches first (scrolling ignored); the last shown beyond them;
  // empty for x < 0 or nothing shown.
  QString GetNomColonneSousX(int32_t x) const;
  // The left of the first shown column of that name, from the grid's left line.
  int32_t GetXColonne(const QString& nom) const;
  // The column's Largeur; for an unknown number the grid width of column numero - 1.
  int32_t GetLargeurColonne(int32_t numero) const;
  // Also the grid width when the column is shown (minimum applied); nothing for an unknown number.
  void SetLargeurColonne(int32_t numero, int32_t largeur);
  // An unknown name answers grid column 0's width.
  int32_t GetLargeurColonneParNom(const QString& nom) const;
  void SetLargeurColonneParNom(const QString& nom, int32_t largeur);
  // Shows a column only when Autorisee, hides one only when not ToujoursVisible.
  void SetColonneVisible(const QString& nom, bool visible);
  void SetColonneVisibleParNumero(int32_t numero, bool visible);
  // Moves the column to the 1-based rank (beyond the count: last; 0 or less: nothing).
  void SetRangColonne(int32_t numero, int32_t rang);
  void DeplacerColonne(const QString& nom, int32_t rang);
  // The whole user's order and the shown flags (Autorisee not consulted);
  // unknown numbers skipped; nothing when the lengths differ.
  void SetOrdreColonnes(std::span<const int32_t> numeros, std::span<const bool> visibles);
  // The creation line's entry order: one creation number per added column.
  const std::vector<int32_t>& OrdreColonnes() const;
  void SetOrdreSaisieCreation(int32_t numero, int32_t rang);
  // The shown columns sorted by rank again, those not Autorisee left out.
  void ActualiserOrdreColonnesAffichees();
  // The names of the shown columns in display order.
  QStringList NomsColonnesAffichees() const;

  // --- Super-columns: merged title cells
  // Title row r (0-based) of a column name belongs to super-column number
  // N (0: none); each number has a caption. SupprimerColonnes drops the
  // numbers and keeps the captions.
  static QString CleSurColonne(int32_t ligne, const QString& nom) { return u"%1##%2"_qs.arg(ligne).arg(nom); }
  void SetSurColonne(const QString& nom, Cardinal numero, int32_t ligne);
  Cardinal GetSurColonne(const QString& nom, int32_t ligne) const;
  void SetLibelleSurColonne(int32_t numero, const QString& libelle);
  // The caption of a super-column, nullopt when none was given.
  std::optional<QString> LibelleSurColonne(int32_t numero) const;
  // The title rectangle of the column shown at a display position on a
  // title row: widened over the neighbours of the same super-column (kept
  // clear of the fixed columns), or, outside any super-column, stretched
  // down over the title rows that no super-column of that name uses. Answers
  // the super-column number, 0 when none.
  Cardinal CalculerRectSurColonne(const QString& nom, int32_t position, QRect& rectangle, int32_t ligne,
                                  bool etirerToujours, bool visiblesSeulement) const;
  // The scrolling columns wholly shown from LeftCol (at least 1 when any column).
  int32_t NombreColonnesVisibles() const;
  const TTableInfoColonneOrdreCreation& ColonnesCreation() const;
  const TTableInfoColonneOrdonnee& ColonnesOrdonnees() const;
  const TTableInfoColonneOrdonnee& ColonnesVisibles() const;

 protected:
  // Creation order (owns the columns), the user's order, display order.
  TTableInfoColonneOrdreCreation FColonnesCreation;
  TTableInfoColonneOrdonnee FColonnesOrdonnees;
  TTableInfoColonneOrdonnee FColonnesVisibles;
  // The creation line's entry order.
  std::vector<int32_t> FOrdreColonnes;
  // Super-column numbers by CleSurColonne and captions by number, made on first use.
  std::unique_ptr<QHash<QString, Cardinal>> FNumerosParNom;
  std::unique_ptr<QHash<int32_t, QString>> FNomsParNumero;

 private:
  TOrvaneListe& FGrille;
};

}  // namespace orvane
