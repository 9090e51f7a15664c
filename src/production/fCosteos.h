#pragma once
// What the project and the template costing windows share: costing lines in a grid with their footer sums,
// the header's cost kept in step with the internal values, regeneration of the lines, and the check before
// accepting (at least one line, a client sum other than zero, and the header total equal to it or changed
// to it). Each window gives its datasets and texts in a TCosteosVariante.
#include "core/uXELForms.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <functional>
#include <optional>

struct TCosteosVariante {
    QString Nombre;  // the window's object name
    QString Caption;
    db::DataSource* Encabezado = nullptr;
    db::DataSource* Lineas = nullptr;
    QString CampoID;                // the header's id, shown in the footer
    QString ClaveLineas;            // the lines' key
    QString CaptionConcepto;        // "Avance de" / "Costeo de"
    QString CaptionPorcentaje;      // empty: the field's label
    QStringList Ocultas;            // hidden columns
    bool Colores = false;           // internal and client values on their own colours
    bool ConfirmarBorrado = false;  // the navigator asks before deleting
    QString EtiquetaDescripcion;    // "Descripcion:" / "Descripción:"
    QString EtiquetaCosto;          // "Avance:" / "Costo:"
    QString TextoGenerar;           // the generate button
    QString PreguntaGenerar;
    QString ErrorSumaCero;
    QString TotalesNoCorresponden;  // the two lines of the totals question
    QString CambiarTotal;
    bool GenerarAlMostrar = false;  // a template without lines gets one per concept when shown
    std::function<void()> Generar;  // the data module's regeneration
};

class TfrmCosteos : public TXELFormEdit {
    Q_OBJECT
public:
    // Binds to the variant's data sources and to dmVRX03's concept list, which must be open.
    TfrmCosteos(const TCosteosVariante& AVariante, QWidget* AOwner);
    ~TfrmCosteos() override;

    void FormShow();
    void btnGenerarClick();
    void btnAceptarClick();
    void grdCosteosDBTVDataControllerDataChanged();
    void mnAgregarClick();
    void mnEditarClick();
    void N2Click();
    void ValidarExtra(bool& ACorrecto);

    QLabel* lblDescripcion;
    QWidget* grdCosteos;
    ui::DBTableView* grdCosteosDBTV;
    ui::GridColumn* grdCosteosDBTVid_costeo;
    ui::GridColumn* grdCosteosDBTVTotal_MORVE;
    ui::GridColumn* grdCosteosDBTVPorcentaje_Ganancia;
    ui::GridColumn* grdCosteosDBTVTotal_Cliente;
    ui::GridColumn* grdCosteosDBTVNotas;
    ui::DBText* dbtTotal;
    ui::DBText* dbtCosto;
    ui::Button* btnGenerar;
    ui::DBText* dbtID;  // the header's id ("dbtIDProduccion" / "dbtIDPlantilla")
    ui::DBText* dbtUID;
    ui::Button* btnAceptar;
    ui::Button* btnCancelar;
    QMenu* ppCosteos;
    QAction* mnAgregar;
    QAction* mnEditar;
    QAction* N2;

    db::Dataset* Encabezado() const { return FVariante.Encabezado->DataSet(); }
    db::Dataset* Lineas() const { return FVariante.Lineas->DataSet(); }

private:
    void EnfocarLineas();
    TCosteosVariante FVariante;
};
