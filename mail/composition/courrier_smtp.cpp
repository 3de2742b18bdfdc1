#include "mail/composition/courrier_smtp.h"

#include "foundation/base/exceptions.h"

#include <algorithm>

namespace orvane {

TypeCourrierSmtp CreerCourrierSmtp(const QString& AIdentifiant, const TypeNomEtAdresseEMail& AExpediteur,
                                   const TypeDestinatairesEMail& ADestinataires, const QString& AObjet,
                                   bool AAvecAttachement, const QString& ADonnees, const QString& AComplErreur) {
  return TypeCourrierSmtp{AIdentifiant, AExpediteur, ADestinataires, AObjet, AAvecAttachement, ADonnees, AComplErreur};
}

namespace {

// A text with its own storage.
QString Copie(const QString& texte) { return QString(texte.constData(), texte.size()); }

TypeNomEtAdresseEMail Copie(const TypeNomEtAdresseEMail& partie) {
  return TypeNomEtAdresseEMail{Copie(partie.Nom), Copie(partie.Adresse)};
}

}  // namespace

TypeCourrierSmtp Dupliquer(const TypeCourrierSmtp& ACourrier) {
  TypeCourrierSmtp copie;
  copie.Identifiant = Copie(ACourrier.Identifiant);
  copie.Expediteur = Copie(ACourrier.Expediteur);
  for (size_t genre = 0; genre < ACourrier.Destinataires.size(); ++genre)
    for (const TypeNomEtAdresseEMail& partie : ACourrier.Destinataires[genre])
      copie.Destinataires[genre].push_back(Copie(partie));
  copie.Objet = Copie(ACourrier.Objet);
  copie.AvecAttachement = ACourrier.AvecAttachement;
  copie.Donnees = Copie(ACourrier.Donnees);
  copie.ComplErreur = Copie(ACourrier.ComplErreur);
  return copie;
}

QStringList AdressesDestinataires(const TypeCourrierSmtp& ACourrier) {
  QStringList adresses;
  for (const TypeNomsEtAdressesEMail& parties : ACourrier.Destinataires)
    for (const TypeNomEtAdresseEMail& partie : parties) adresses << partie.Adresse;
  if (adresses.isEmpty()) throw Exception(SCourrierSansDestinataire.Charger());
  std::sort(adresses.begin(), adresses.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
  QStringList uniques;
  QString precedente;
  for (const QString& adresse : adresses)
    if (adresse != precedente) {
      uniques << adresse;
      precedente = adresse;
    }
  return uniques;
}

}  // namespace orvane
