-- Database of the production-projects module and of the suite tables it reads: Microsoft SQL Server.
--
-- Run it on an empty database as a whole (sqlcmd -i schema.mssql.sql): batches are separated by lines
-- holding only GO, one statement per batch, each ending with ";".
-- schema.sqlite.sql defines the same tables, columns (in the same order), defaults, indexes, foreign keys
-- and views for SQLite; tests/db/tst_schema.cpp holds the two files together.
--
-- Identity keys are bigint identity(1,1); GUID columns are uniqueidentifier, read and written as their
-- 38-character text with braces. Every view names its columns.

-- ====================================================================================================
-- Settings
-- Settings of the suite by category and key, read and written by the configuration store.
-- ====================================================================================================

create table dbo.config (
    id_config bigint identity(1,1) primary key,
    Categoria varchar(50) not null,
    Clave     varchar(100) not null,
    Valor     varchar(512)
);
GO

create index IX_config_Categoria_Clave on dbo.config (Categoria, Clave);
GO

-- ====================================================================================================
-- Users, permissions and offices
-- The suite's user service: users with their flags, permission
-- categories, grantable options and the grants of each user.
-- ====================================================================================================

create table dbo.Oficinas (
    id_oficina bigint identity(1,1) primary key,
    Oficina    varchar(100)
);
GO

-- Clave holds only the digest of the password, never the password.
create table dbo.Usuarios (
    id_usuario                 bigint identity(1,1) primary key,
    Nombre                     varchar(100),
    Usuario                    varchar(50),
    Clave                      varchar(255),
    Acceso                     bit default 0,
    Administrador              bit default 0,
    id_oficina                 bigint,
    EMail                      varchar(100),
    Vendedor                   bit default 0,
    MostrarNotificaciones      bit default 0,
    Ver_TodosMensajes          bit default 0,
    Editar_Pedidos_Autorizados bit default 0,
    Celular                    varchar(20),
    Iniciales                  varchar(10)
);
GO

create index IX_Usuarios_Usuario on dbo.Usuarios (Usuario);
GO

create table dbo.Usuarios_Categorias (
    id_usuariocategoria bigint identity(1,1) primary key,
    Categoria           varchar(50)
);
GO

-- A null or empty Categoria offers the option in every category.
create table dbo.Usuarios_TiposPermisos (
    id_usuariotipopermiso bigint identity(1,1) primary key,
    Permiso               varchar(50),
    Categoria             varchar(50)
);
GO

-- Opcion holds the Permiso text of Usuarios_TiposPermisos.
create table dbo.Usuarios_Permisos (
    id_usuariopermiso bigint identity(1,1) primary key,
    id_usuario        bigint,
    Categoria         varchar(50),
    Opcion            varchar(50),
    Permiso           bit,
    constraint FK_Usuarios_Permisos_id_usuario foreign key (id_usuario) references dbo.Usuarios (id_usuario)
);
GO

create index IX_Usuarios_Permisos_id_usuario on dbo.Usuarios_Permisos (id_usuario);
GO

-- ====================================================================================================
-- Company and activity log
-- ====================================================================================================

-- The first row is the company that uses the suite.
create table dbo.Empresa (
    id_empresa      bigint identity(1,1) primary key,
    Razon_Comercial varchar(100),
    Razon_Social    varchar(150),
    RFC             varchar(16),
    Calle           varchar(100),
    Exterior        varchar(10),
    Interior        varchar(10),
    Colonia         varchar(50),
    Municipio       varchar(50),
    Estado          varchar(50),
    Pais            varchar(50),
    CP              varchar(6),
    Fax             varchar(50),
    Telefonos       varchar(50),
    Web             varchar(100),
    Logo            varchar(512)
);
GO

create table dbo.Bitacora (
    id_bitacora bigint identity(1,1) primary key,
    id_usuario  bigint,
    Fecha       datetime,
    Origen      varchar(100),
    Accion      varchar(512),
    Error       bit default 0
);
GO

-- ====================================================================================================
-- Customers (customers module)
-- Tipo 1 is a customer, 2 a prospect; a customer has at most one fiscal
-- address and any number of delivery addresses.
-- ====================================================================================================

create table dbo.Clientes (
    id_cliente      bigint identity(1,1) primary key,
    Codigo          varchar(10),
    Razon_Social    varchar(100),
    Razon_Comercial varchar(100),
    RFC             varchar(16),
    Tipo            smallint,
    Telefonos       varchar(50),
    Contacto        varchar(100),
    Celular         varchar(20),
    Mail            varchar(100)
);
GO

-- The customer list (tipo 1 in name order) reads its first rows from this index, without sorting the table.
create index IX_Clientes_Tipo_Razon_Social on dbo.Clientes (Tipo, Razon_Social);
GO

create table dbo.Clientes_Fiscal (
    id_clientefiscal bigint identity(1,1) primary key,
    id_cliente       bigint,
    Calle            varchar(100),
    Exterior         varchar(10),
    Interior         varchar(10),
    Colonia          varchar(50),
    Municipio        varchar(50),
    Estado           varchar(50),
    Pais             varchar(50),
    CP               varchar(6),
    constraint FK_Clientes_Fiscal_id_cliente foreign key (id_cliente) references dbo.Clientes (id_cliente)
);
GO

create unique index UX_Clientes_Fiscal_id_cliente on dbo.Clientes_Fiscal (id_cliente);
GO

create table dbo.Clientes_Direcciones (
    id_clientedireccion bigint identity(1,1) primary key,
    id_cliente          bigint,
    Descripcion         varchar(50),
    Calle               varchar(100),
    Exterior            varchar(10),
    Interior            varchar(10),
    Colonia             varchar(50),
    Municipio           varchar(50),
    Estado              varchar(50),
    Pais                varchar(50),
    CP                  varchar(6),
    constraint FK_Clientes_Direcciones_id_cliente foreign key (id_cliente) references dbo.Clientes (id_cliente)
);
GO

create index IX_Clientes_Direcciones_id_cliente on dbo.Clientes_Direcciones (id_cliente);
GO

-- Customers and prospects; lists take tipo 1.
create view dbo.vw_clientes_lista (
    id_cliente, codigo, razon_social, razon_comercial, tipo
) as
select c.id_cliente, c.Codigo, c.Razon_Social, c.Razon_Comercial, c.Tipo
from dbo.Clientes c;
GO

-- Customers with their fiscal address; a customer without one has no row.
create view dbo.vw_cliente_domiciliofiscal (
    id_cliente, Razon_Social, Razon_Comercial, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP
) as
select c.id_cliente, c.Razon_Social, c.Razon_Comercial, f.Calle, f.Exterior, f.Interior, f.Colonia, f.Municipio,
       f.Estado, f.Pais, f.CP
from dbo.Clientes c
inner join dbo.Clientes_Fiscal f on f.id_cliente = c.id_cliente;
GO

-- ====================================================================================================
-- Staff (personnel module)
-- ====================================================================================================

create table dbo.Personal (
    id_personal      bigint identity(1,1) primary key,
    Nombre           varchar(100),
    Apellido_Paterno varchar(100),
    Apellido_Materno varchar(100),
    Puesto           varchar(100)
);
GO

-- Staff with their full name.
create view dbo.vw_listapersonal (
    id_personal, NombreCompleto
) as
select p.id_personal,
       cast(ltrim(rtrim(isnull(p.Nombre, '') + ' ' + isnull(p.Apellido_Paterno, '') + ' ' + isnull(p.Apellido_Materno, ''))) as varchar(302))
from dbo.Personal p;
GO

-- ====================================================================================================
-- Products (products module)
-- One catalogue for finished products (kind 1), raw material (2) and resale
-- products (3); a product has its standard line items and their sub-items.
-- ====================================================================================================

create table dbo.Productos_Tipos (
    id_productotipo bigint identity(1,1) primary key,
    Tipo            varchar(13)
);
GO

create table dbo.Productos (
    id_producto     bigint identity(1,1) primary key,
    id_productotipo bigint,
    UID             uniqueidentifier,
    Codigo          varchar(20),
    Descripcion     varchar(255),
    Precio          money,
    Costo           money,
    Notas           nvarchar(max),
    constraint FK_Productos_id_productotipo foreign key (id_productotipo) references dbo.Productos_Tipos (id_productotipo)
);
GO

create index IX_Productos_id_productotipo on dbo.Productos (id_productotipo);
GO

create table dbo.Productos_Partidas (
    id_productoPartida bigint identity(1,1) primary key,
    id_producto        bigint,
    UID                uniqueidentifier,
    Descripcion        varchar(100),
    Descripcion_Larga  nvarchar(max),
    Costo              money,
    Precio_Venta       money,
    Notas              nvarchar(max),
    constraint FK_Productos_Partidas_id_producto foreign key (id_producto) references dbo.Productos (id_producto)
);
GO

create index IX_Productos_Partidas_id_producto on dbo.Productos_Partidas (id_producto);
GO

create table dbo.Productos_SubPartidas (
    id_productoSubPartida bigint identity(1,1) primary key,
    id_productoPartida    bigint,
    id_producto           bigint,
    UID                   uniqueidentifier,
    Descripcion           varchar(150),
    Notas                 nvarchar(max),
    constraint FK_Productos_SubPartidas_id_productoPartida foreign key (id_productoPartida) references dbo.Productos_Partidas (id_productoPartida)
);
GO

create index IX_Productos_SubPartidas_id_productoPartida on dbo.Productos_SubPartidas (id_productoPartida);
GO

-- Finished products only.
create view dbo.vw_listaSoloProductos (
    id_producto, Descripcion, Precio, Notas
) as
select p.id_producto, p.Descripcion, p.Precio, p.Notas
from dbo.Productos p
where p.id_productotipo = 1;
GO

-- Raw material and resale products with the name of their kind.
create view dbo.vw_productos_mp_comercializacion (
    id_producto, Descripcion, Precio, Tipo
) as
select p.id_producto, cast(p.Descripcion as varchar(150)), p.Precio, t.Tipo
from dbo.Productos p
inner join dbo.Productos_Tipos t on t.id_productotipo = p.id_productotipo
where p.id_productotipo in (2, 3);
GO

-- ====================================================================================================
-- Costing concepts and document types
-- Only concepts with Status 1 are listed and generated, in Orden.
-- ====================================================================================================

create table dbo.Costeo (
    id_costeo   bigint identity(1,1) primary key,
    Descripcion varchar(50),
    Status      smallint default 1,
    Orden       int
);
GO

create table dbo.Tipos_Documentos (
    id_tipodocumento bigint identity(1,1) primary key,
    Categoria        varchar(50),
    Tipo_Documento   varchar(100)
);
GO

-- ====================================================================================================
-- Customer orders (orders module, read only here)
-- Status 0 captured, 1 authorised, 9 cancelled. Lines with a
-- Tipo_Comercializacion are resold as they are and never become production lines.
-- ====================================================================================================

create table dbo.Pedidos (
    id_pedido            bigint identity(1,1) primary key,
    id_usuario           bigint,
    id_usuariovendedor   bigint,
    id_cliente           bigint,
    UID                  uniqueidentifier,
    Status               smallint,
    Fecha                datetime,
    Folio                bigint,
    Razon_Social         varchar(100),
    RFC                  varchar(16),
    Calle                varchar(100),
    Exterior             varchar(10),
    Interior             varchar(10),
    Colonia              varchar(50),
    Municipio            varchar(50),
    Estado               varchar(50),
    Pais                 varchar(50),
    CP                   varchar(6),
    Telefonos            varchar(50),
    Contacto             varchar(100),
    Celular              varchar(20),
    Mail                 varchar(100),
    Subtotal             money,
    IVA                  money,
    Total                money,
    Saldo                money,
    Observaciones        nvarchar(max),
    Inicio               nvarchar(max),
    Fin                  nvarchar(max),
    Tiempo_Entrega       varchar(512),
    Forma_Pago           varchar(100),
    Garantia             nvarchar(max),
    Por_Cuenta_Comprador nvarchar(max),
    Es_Comercializacion  bit,
    Vigencia             varchar(20),
    Fecha_Entrega        datetime
);
GO

create index IX_Pedidos_id_cliente on dbo.Pedidos (id_cliente);
GO

-- The list of authorised orders in folio order reads its first rows from this index.
create index IX_Pedidos_Status_Folio on dbo.Pedidos (Status, Folio);
GO

create table dbo.Pedidos_Elementos (
    id_pedidoelemento bigint identity(1,1) primary key,
    id_pedido         bigint,
    id_producto       bigint,
    UID               uniqueidentifier,
    Descripcion       varchar(100),
    constraint FK_Pedidos_Elementos_id_pedido foreign key (id_pedido) references dbo.Pedidos (id_pedido)
);
GO

create index IX_Pedidos_Elementos_id_pedido on dbo.Pedidos_Elementos (id_pedido);
GO

create table dbo.Pedidos_Detalle (
    id_pedidodetalle      bigint identity(1,1) primary key,
    id_produccion         bigint,
    id_pedido             bigint,
    id_producto           bigint,
    UID                   uniqueidentifier,
    Cantidad              decimal(18,4),
    Descripcion           varchar(50),
    Especificaciones      nvarchar(max),
    Precio_Unitario       money,
    Importe               money,
    IVA                   money,
    Notas                 varchar(512),
    id_pedidoelemento     bigint,
    Tipo_Comercializacion varchar(50),
    constraint FK_Pedidos_Detalle_id_pedido foreign key (id_pedido) references dbo.Pedidos (id_pedido),
    constraint FK_Pedidos_Detalle_id_pedidoelemento foreign key (id_pedidoelemento) references dbo.Pedidos_Elementos (id_pedidoelemento)
);
GO

create index IX_Pedidos_Detalle_id_pedido on dbo.Pedidos_Detalle (id_pedido);
GO

create index IX_Pedidos_Detalle_id_pedidoelemento on dbo.Pedidos_Detalle (id_pedidoelemento);
GO

create table dbo.Pedidos_Subpartidas (
    id_PedidoSubpartida bigint identity(1,1) primary key,
    id_pedidodetalle    bigint,
    UID                 uniqueidentifier,
    Descripcion         nvarchar(max),
    constraint FK_Pedidos_Subpartidas_id_pedidodetalle foreign key (id_pedidodetalle) references dbo.Pedidos_Detalle (id_pedidodetalle)
);
GO

create index IX_Pedidos_Subpartidas_id_pedidodetalle on dbo.Pedidos_Subpartidas (id_pedidodetalle);
GO

-- Orders with their customer's legal name as the order holds it; status 1 is authorised.
create view dbo.vw_listaPedidos (
    id_pedido, id_cliente, Folio, Razon_Social, Fecha_Entrega, status
) as
select p.id_pedido, p.id_cliente, p.Folio, p.Razon_Social, p.Fecha_Entrega, p.Status
from dbo.Pedidos p;
GO

-- ====================================================================================================
-- Templates
-- A template's children carry its id and its GUID text in UID. Deleting an element
-- or a line item takes its line items and sub-items with it.
-- ====================================================================================================

create table dbo.Plantillas (
    id_plantilla bigint identity(1,1) primary key,
    UID          uniqueidentifier,
    Fecha        datetime,
    Descripcion  varchar(150),
    Costo        money default 0,
    Total        money default 0,
    Notas        nvarchar(max)
);
GO

create table dbo.Plantillas_Elementos (
    id_plantillaelemento bigint identity(1,1) primary key,
    id_plantilla         bigint,
    id_producto          bigint,
    UID                  uniqueidentifier,
    Descripcion          varchar(100),
    constraint FK_Plantillas_Elementos_id_plantilla foreign key (id_plantilla) references dbo.Plantillas (id_plantilla)
);
GO

create index IX_Plantillas_Elementos_id_plantilla on dbo.Plantillas_Elementos (id_plantilla);
GO

create table dbo.Plantillas_Partidas (
    id_plantillaProducto bigint identity(1,1) primary key,
    id_plantilla         bigint,
    id_producto          bigint,
    UID                  uniqueidentifier,
    Precio_Unitario      money default 0,
    Observaciones        nvarchar(max),
    Cantidad             int,
    Importe              money,
    id_plantillaelemento bigint,
    constraint FK_Plantillas_Partidas_id_plantilla foreign key (id_plantilla) references dbo.Plantillas (id_plantilla),
    constraint FK_Plantillas_Partidas_id_plantillaelemento foreign key (id_plantillaelemento) references dbo.Plantillas_Elementos (id_plantillaelemento) on delete cascade
);
GO

create index IX_Plantillas_Partidas_id_plantilla on dbo.Plantillas_Partidas (id_plantilla);
GO

create index IX_Plantillas_Partidas_id_plantillaelemento on dbo.Plantillas_Partidas (id_plantillaelemento);
GO

create table dbo.Plantillas_Subpartidas (
    id_plantillasubpartidas bigint identity(1,1) primary key,
    id_plantillaProducto    bigint,
    UID                     uniqueidentifier,
    Descripcion             nvarchar(max),
    constraint FK_Plantillas_Subpartidas_id_plantillaProducto foreign key (id_plantillaProducto) references dbo.Plantillas_Partidas (id_plantillaProducto) on delete cascade
);
GO

create index IX_Plantillas_Subpartidas_id_plantillaProducto on dbo.Plantillas_Subpartidas (id_plantillaProducto);
GO

create table dbo.plantillas_Costeos (
    id_plantillaCosteo  bigint identity(1,1) primary key,
    id_plantilla        bigint,
    id_costeo           bigint,
    UID                 uniqueidentifier,
    Total_MORVE         money,
    Total_Cliente       money,
    Porcentaje_Ganancia decimal(5,2),
    Notas               varchar(512),
    constraint FK_plantillas_Costeos_id_plantilla foreign key (id_plantilla) references dbo.Plantillas (id_plantilla)
);
GO

create index IX_plantillas_Costeos_id_plantilla on dbo.plantillas_Costeos (id_plantilla);
GO

create table dbo.Plantillas_Documentos (
    id_PlantillaDocumento bigint identity(1,1) primary key,
    id_Plantilla          bigint,
    id_usuario            bigint,
    UID                   uniqueidentifier,
    Documento             varchar(512),
    Extension             varchar(20),
    Descripcion           varchar(512),
    constraint FK_Plantillas_Documentos_id_Plantilla foreign key (id_Plantilla) references dbo.Plantillas (id_plantilla)
);
GO

create index IX_Plantillas_Documentos_id_Plantilla on dbo.Plantillas_Documentos (id_Plantilla);
GO

-- ====================================================================================================
-- Production projects
-- Status 0 open, 1 closed, 9 cancelled. id_pedido, id_plantilla and id_cliente hold 0
-- when the project has none, so they carry no foreign key; neither does a line's element, which
-- is empty for a project without elements. Deleting a line item takes its sub-items with it.
-- ====================================================================================================

create table dbo.Produccion (
    id_produccion         bigint identity(1,1) primary key,
    id_pedido             bigint,
    id_cliente            bigint,
    id_usuario            bigint,
    UID                   uniqueidentifier,
    Status                smallint default 0,
    Fecha                 datetime,
    Fecha_Produccion      datetime,
    Fecha_Promesa         datetime,
    Fecha_Cierre          datetime,
    Folio                 bigint,
    Descripcion           varchar(150),
    Avance                int default 0,
    Costo                 money default 0,
    Total                 money default 0,
    Notas                 nvarchar(max),
    id_plantilla          bigint,
    Orden_Compra_Cliente  varchar(20),
    Pagado                money,
    Calle                 varchar(100),
    Exterior              varchar(10),
    Interior              varchar(10),
    Colonia               varchar(50),
    Municipio             varchar(50),
    Estado                varchar(50),
    Pais                  varchar(50),
    CP                    varchar(6),
    Telefonos             varchar(50),
    Contacto              varchar(100),
    Celular               varchar(20),
    Mail                  varchar(100),
    id_empleado_encargado bigint
);
GO

create index IX_Produccion_id_pedido on dbo.Produccion (id_pedido);
GO

create table dbo.Produccion_Elementos (
    id_produccionelemento bigint identity(1,1) primary key,
    id_produccion         bigint,
    id_producto           bigint,
    Descripcion           varchar(100),
    UID                   uniqueidentifier,
    constraint FK_Produccion_Elementos_id_produccion foreign key (id_produccion) references dbo.Produccion (id_produccion)
);
GO

create index IX_Produccion_Elementos_id_produccion on dbo.Produccion_Elementos (id_produccion);
GO

-- Descripcion is long text: the product rule writes descriptions of up to 150 characters.
create table dbo.Produccion_Partidas (
    id_produccionPartida  bigint identity(1,1) primary key,
    id_produccion         bigint,
    id_producto           bigint,
    UID                   uniqueidentifier,
    Cantidad              int default 1,
    Precio_Unitario       money,
    Importe               money,
    Observaciones         nvarchar(max),
    id_produccionelemento bigint,
    Descripcion           varchar(max),
    constraint FK_Produccion_Partidas_id_produccion foreign key (id_produccion) references dbo.Produccion (id_produccion)
);
GO

create index IX_Produccion_Partidas_id_produccion on dbo.Produccion_Partidas (id_produccion);
GO

create index IX_Produccion_Partidas_id_produccionelemento on dbo.Produccion_Partidas (id_produccionelemento);
GO

create table dbo.Produccion_Subpartidas (
    id_ProduccionSubpartida bigint identity(1,1) primary key,
    id_produccionPartida    bigint,
    UID                     uniqueidentifier,
    Descripcion             nvarchar(max),
    constraint FK_Produccion_Subpartidas_id_produccionPartida foreign key (id_produccionPartida) references dbo.Produccion_Partidas (id_produccionPartida) on delete cascade
);
GO

create index IX_Produccion_Subpartidas_id_produccionPartida on dbo.Produccion_Subpartidas (id_produccionPartida);
GO

create table dbo.Produccion_Costeos (
    id_produccionCosteo bigint identity(1,1) primary key,
    id_produccion       bigint,
    id_costeo           bigint,
    UID                 uniqueidentifier,
    Total_MORVE         money,
    Total_Cliente       money,
    Notas               varchar(512),
    Avance              int default 0,
    id_usuario          bigint,
    Porcentaje_Ganancia decimal(5,2),
    constraint FK_Produccion_Costeos_id_produccion foreign key (id_produccion) references dbo.Produccion (id_produccion)
);
GO

create index IX_Produccion_Costeos_id_produccion on dbo.Produccion_Costeos (id_produccion);
GO

-- One calendar event each; its costing line is not a foreign key, so removing a line
-- keeps its events on record.
create table dbo.Produccion_Avance (
    id_produccionAvance bigint identity(1,1) primary key,
    id_produccion       bigint,
    id_produccionCosteo bigint,
    id_usuario          bigint,
    id_costeo           bigint,
    UID                 uniqueidentifier,
    Fecha               datetime,
    Fecha_Inicio        datetime,
    Fecha_Fin           datetime,
    Titulo              varchar(50),
    Notas               nvarchar(max),
    TIPO                smallint default 0,
    EVENTTYPE           int default 0,
    OPTIONS             int default 0,
    LOCATION            varchar(100),
    Avance              int default 0,
    id_personal         bigint,
    constraint FK_Produccion_Avance_id_produccion foreign key (id_produccion) references dbo.Produccion (id_produccion)
);
GO

create index IX_Produccion_Avance_id_produccion on dbo.Produccion_Avance (id_produccion);
GO

create index IX_Produccion_Avance_id_produccionCosteo on dbo.Produccion_Avance (id_produccionCosteo);
GO

-- Documento is the bare file name in the documents folder.
create table dbo.Produccion_Documentos (
    id_produccionDocumento bigint identity(1,1) primary key,
    id_produccion          bigint,
    Documento              varchar(512),
    Extension              varchar(20),
    Descripcion            varchar(512),
    UID                    uniqueidentifier,
    id_usuario             bigint,
    constraint FK_Produccion_Documentos_id_produccion foreign key (id_produccion) references dbo.Produccion (id_produccion)
);
GO

create index IX_Produccion_Documentos_id_produccion on dbo.Produccion_Documentos (id_produccion);
GO

create table dbo.Produccion_Disenos (
    id_produccionDiseno bigint identity(1,1) primary key,
    id_produccion       bigint,
    id_usuario          bigint,
    UID                 uniqueidentifier,
    Documento           varchar(512),
    Extension           varchar(20),
    Descripcion         varchar(512),
    constraint FK_Produccion_Disenos_id_produccion foreign key (id_produccion) references dbo.Produccion (id_produccion)
);
GO

create index IX_Produccion_Disenos_id_produccion on dbo.Produccion_Disenos (id_produccion);
GO

-- One row per week of a year; one count column per trailer model planned weekly.
create table dbo.Produccion_Programacion (
    id_produccionprogramacion bigint identity(1,1) primary key,
    Mes                       varchar(20),
    Semana                    int,
    Caja_Seca                 int,
    Caja_Refrigerada          int,
    Plataforma                int,
    Tolva                     int,
    Gondola                   int,
    Pipa                      int,
    Volteo                    int,
    Cama_Baja                 int,
    Jaula_Ganadera            int,
    Total_Semana_Unidades     int,
    Year                      int,
    Dolly                     int
);
GO

-- One row per week and year: two users generating the same year at once cannot both store it.
create unique index UX_Produccion_Programacion_Year_Semana on dbo.Produccion_Programacion (Year, Semana);
GO

-- Costing lines of projects with their concept's description and order.
create view dbo.vw_produccionCosteos (
    id_produccionCosteo, id_produccion, id_costeo, id_usuario, UID, Total_MORVE, Total_Cliente, Avance, Notas,
    Descripcion, Orden
) as
select pc.id_produccionCosteo, pc.id_produccion, pc.id_costeo, pc.id_usuario, pc.UID, pc.Total_MORVE, pc.Total_Cliente,
       pc.Avance, pc.Notas, c.Descripcion, c.Orden
from dbo.Produccion_Costeos pc
left join dbo.Costeo c on c.id_costeo = pc.id_costeo;
GO
