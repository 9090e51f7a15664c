-- Database of the production-projects module and of the suite tables it reads: SQLite.
--
-- Run it on an empty database as a whole (sqlite3 db < schema.sqlite.sql) or statement by statement:
-- every statement ends with ";" at the end of a line, and no other line ends with one.
-- schema.mssql.sql defines the same tables, columns (in the same order), defaults, indexes, foreign keys
-- and views for SQL Server; tests/db/tst_schema.cpp holds the two files together.
--
-- Declared types keep SQL Server's names, so that the data layer can tell the kinds apart; SQLite
-- gives them these affinities:
--   bigint, int, smallint                   INTEGER
--   varchar(n)                              TEXT
--   ntext, text                             TEXT: SQL Server's nvarchar(max) and varchar(max), which
--                                           SQLite cannot spell; the old names keep the two apart
--   money, decimal(p,s), bit, datetime      NUMERIC: money and decimals come back exactly up to 15
--                                           significant digits (the data layer refuses to store a money
--                                           value with more); bits are 0/1; date-times are text of one
--                                           form, 2026-03-14 09:30:00.000 (the form of SQLite's own date
--                                           functions, so that text order is time order)
--   uniqueidentifier char(38)               TEXT: the GUID text with braces. The word CHAR is what gives
--                                           TEXT affinity; a bare "uniqueidentifier" would get NUMERIC.
-- Identity keys are "integer primary key autoincrement", so that ids are never reused.
-- Every view names its columns.

-- ====================================================================================================
-- Settings
-- Settings of the suite by category and key, read and written by the configuration store.
-- ====================================================================================================

create table config (
    id_config integer primary key autoincrement,
    Categoria varchar(50) not null,
    Clave     varchar(100) not null,
    Valor     varchar(512)
);

create index IX_config_Categoria_Clave on config (Categoria, Clave);

-- ====================================================================================================
-- Users, permissions and offices
-- The suite's user service: users with their flags, permission
-- categories, grantable options and the grants of each user.
-- ====================================================================================================

create table Oficinas (
    id_oficina integer primary key autoincrement,
    Oficina    varchar(100)
);

-- Clave holds only the digest of the password, never the password.
create table Usuarios (
    id_usuario                 integer primary key autoincrement,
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

create index IX_Usuarios_Usuario on Usuarios (Usuario);

create table Usuarios_Categorias (
    id_usuariocategoria integer primary key autoincrement,
    Categoria           varchar(50)
);

-- A null or empty Categoria offers the option in every category.
create table Usuarios_TiposPermisos (
    id_usuariotipopermiso integer primary key autoincrement,
    Permiso               varchar(50),
    Categoria             varchar(50)
);

-- Opcion holds the Permiso text of Usuarios_TiposPermisos.
create table Usuarios_Permisos (
    id_usuariopermiso integer primary key autoincrement,
    id_usuario        bigint,
    Categoria         varchar(50),
    Opcion            varchar(50),
    Permiso           bit,
    constraint FK_Usuarios_Permisos_id_usuario foreign key (id_usuario) references Usuarios (id_usuario)
);

create index IX_Usuarios_Permisos_id_usuario on Usuarios_Permisos (id_usuario);

-- ====================================================================================================
-- Company and activity log
-- ====================================================================================================

-- The first row is the company that uses the suite.
create table Empresa (
    id_empresa      integer primary key autoincrement,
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

create table Bitacora (
    id_bitacora integer primary key autoincrement,
    id_usuario  bigint,
    Fecha       datetime,
    Origen      varchar(100),
    Accion      varchar(512),
    Error       bit default 0
);

-- ====================================================================================================
-- Customers (customers module)
-- Tipo 1 is a customer, 2 a prospect; a customer has at most one fiscal
-- address and any number of delivery addresses.
-- ====================================================================================================

create table Clientes (
    id_cliente      integer primary key autoincrement,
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

-- The customer list (tipo 1 in name order) reads its first rows from this index, without sorting the table.
create index IX_Clientes_Tipo_Razon_Social on Clientes (Tipo, Razon_Social);

create table Clientes_Fiscal (
    id_clientefiscal integer primary key autoincrement,
    id_cliente       bigint,
    Calle            varchar(100),
    Exterior         varchar(10),
    Interior         varchar(10),
    Colonia          varchar(50),
    Municipio        varchar(50),
    Estado           varchar(50),
    Pais             varchar(50),
    CP               varchar(6),
    constraint FK_Clientes_Fiscal_id_cliente foreign key (id_cliente) references Clientes (id_cliente)
);

create unique index UX_Clientes_Fiscal_id_cliente on Clientes_Fiscal (id_cliente);

create table Clientes_Direcciones (
    id_clientedireccion integer primary key autoincrement,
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
    constraint FK_Clientes_Direcciones_id_cliente foreign key (id_cliente) references Clientes (id_cliente)
);

create index IX_Clientes_Direcciones_id_cliente on Clientes_Direcciones (id_cliente);

-- Customers and prospects; lists take tipo 1.
-- Views select plain columns where they can: SQLite then reports the columns' declared types.
create view vw_clientes_lista (
    id_cliente, codigo, razon_social, razon_comercial, tipo
) as
select c.id_cliente, c.Codigo, c.Razon_Social, c.Razon_Comercial, c.Tipo
from Clientes c;

-- Customers with their fiscal address; a customer without one has no row.
create view vw_cliente_domiciliofiscal (
    id_cliente, Razon_Social, Razon_Comercial, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP
) as
select c.id_cliente, c.Razon_Social, c.Razon_Comercial, f.Calle, f.Exterior, f.Interior, f.Colonia, f.Municipio,
       f.Estado, f.Pais, f.CP
from Clientes c
inner join Clientes_Fiscal f on f.id_cliente = c.id_cliente;

-- ====================================================================================================
-- Staff (personnel module)
-- ====================================================================================================

create table Personal (
    id_personal      integer primary key autoincrement,
    Nombre           varchar(100),
    Apellido_Paterno varchar(100),
    Apellido_Materno varchar(100),
    Puesto           varchar(100)
);

-- Staff with their full name.
-- A computed column has no declared type in SQLite.
create view vw_listapersonal (
    id_personal, NombreCompleto
) as
select p.id_personal,
       trim(coalesce(p.Nombre, '') || ' ' || coalesce(p.Apellido_Paterno, '') || ' ' || coalesce(p.Apellido_Materno, ''))
from Personal p;

-- ====================================================================================================
-- Products (products module)
-- One catalogue for finished products (kind 1), raw material (2) and resale
-- products (3); a product has its standard line items and their sub-items.
-- ====================================================================================================

create table Productos_Tipos (
    id_productotipo integer primary key autoincrement,
    Tipo            varchar(13)
);

create table Productos (
    id_producto     integer primary key autoincrement,
    id_productotipo bigint,
    UID             uniqueidentifier char(38),
    Codigo          varchar(20),
    Descripcion     varchar(255),
    Precio          money,
    Costo           money,
    Notas           ntext,
    constraint FK_Productos_id_productotipo foreign key (id_productotipo) references Productos_Tipos (id_productotipo)
);

create index IX_Productos_id_productotipo on Productos (id_productotipo);

create table Productos_Partidas (
    id_productoPartida integer primary key autoincrement,
    id_producto        bigint,
    UID                uniqueidentifier char(38),
    Descripcion        varchar(100),
    Descripcion_Larga  ntext,
    Costo              money,
    Precio_Venta       money,
    Notas              ntext,
    constraint FK_Productos_Partidas_id_producto foreign key (id_producto) references Productos (id_producto)
);

create index IX_Productos_Partidas_id_producto on Productos_Partidas (id_producto);

create table Productos_SubPartidas (
    id_productoSubPartida integer primary key autoincrement,
    id_productoPartida    bigint,
    id_producto           bigint,
    UID                   uniqueidentifier char(38),
    Descripcion           varchar(150),
    Notas                 ntext,
    constraint FK_Productos_SubPartidas_id_productoPartida foreign key (id_productoPartida) references Productos_Partidas (id_productoPartida)
);

create index IX_Productos_SubPartidas_id_productoPartida on Productos_SubPartidas (id_productoPartida);

-- Finished products only.
create view vw_listaSoloProductos (
    id_producto, Descripcion, Precio, Notas
) as
select p.id_producto, p.Descripcion, p.Precio, p.Notas
from Productos p
where p.id_productotipo = 1;

-- Raw material and resale products with the name of their kind.
-- SQLite keeps the plain column (it enforces no width), so that the view column keeps its
-- declared type; SQL Server cuts it to 150 characters.
create view vw_productos_mp_comercializacion (
    id_producto, Descripcion, Precio, Tipo
) as
select p.id_producto, p.Descripcion, p.Precio, t.Tipo
from Productos p
inner join Productos_Tipos t on t.id_productotipo = p.id_productotipo
where p.id_productotipo in (2, 3);

-- ====================================================================================================
-- Costing concepts and document types
-- Only concepts with Status 1 are listed and generated, in Orden.
-- ====================================================================================================

create table Costeo (
    id_costeo   integer primary key autoincrement,
    Descripcion varchar(50),
    Status      smallint default 1,
    Orden       int
);

create table Tipos_Documentos (
    id_tipodocumento integer primary key autoincrement,
    Categoria        varchar(50),
    Tipo_Documento   varchar(100)
);

-- ====================================================================================================
-- Customer orders (orders module, read only here)
-- Status 0 captured, 1 authorised, 9 cancelled. Lines with a
-- Tipo_Comercializacion are resold as they are and never become production lines.
-- ====================================================================================================

create table Pedidos (
    id_pedido            integer primary key autoincrement,
    id_usuario           bigint,
    id_usuariovendedor   bigint,
    id_cliente           bigint,
    UID                  uniqueidentifier char(38),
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
    Observaciones        ntext,
    Inicio               ntext,
    Fin                  ntext,
    Tiempo_Entrega       varchar(512),
    Forma_Pago           varchar(100),
    Garantia             ntext,
    Por_Cuenta_Comprador ntext,
    Es_Comercializacion  bit,
    Vigencia             varchar(20),
    Fecha_Entrega        datetime
);

create index IX_Pedidos_id_cliente on Pedidos (id_cliente);

-- The list of authorised orders in folio order reads its first rows from this index.
create index IX_Pedidos_Status_Folio on Pedidos (Status, Folio);

create table Pedidos_Elementos (
    id_pedidoelemento integer primary key autoincrement,
    id_pedido         bigint,
    id_producto       bigint,
    UID               uniqueidentifier char(38),
    Descripcion       varchar(100),
    constraint FK_Pedidos_Elementos_id_pedido foreign key (id_pedido) references Pedidos (id_pedido)
);

create index IX_Pedidos_Elementos_id_pedido on Pedidos_Elementos (id_pedido);

create table Pedidos_Detalle (
    id_pedidodetalle      integer primary key autoincrement,
    id_produccion         bigint,
    id_pedido             bigint,
    id_producto           bigint,
    UID                   uniqueidentifier char(38),
    Cantidad              decimal(18,4),
    Descripcion           varchar(50),
    Especificaciones      ntext,
    Precio_Unitario       money,
    Importe               money,
    IVA                   money,
    Notas                 varchar(512),
    id_pedidoelemento     bigint,
    Tipo_Comercializacion varchar(50),
    constraint FK_Pedidos_Detalle_id_pedido foreign key (id_pedido) references Pedidos (id_pedido),
    constraint FK_Pedidos_Detalle_id_pedidoelemento foreign key (id_pedidoelemento) references Pedidos_Elementos (id_pedidoelemento)
);

create index IX_Pedidos_Detalle_id_pedido on Pedidos_Detalle (id_pedido);

create index IX_Pedidos_Detalle_id_pedidoelemento on Pedidos_Detalle (id_pedidoelemento);

create table Pedidos_Subpartidas (
    id_PedidoSubpartida integer primary key autoincrement,
    id_pedidodetalle    bigint,
    UID                 uniqueidentifier char(38),
    Descripcion         ntext,
    constraint FK_Pedidos_Subpartidas_id_pedidodetalle foreign key (id_pedidodetalle) references Pedidos_Detalle (id_pedidodetalle)
);

create index IX_Pedidos_Subpartidas_id_pedidodetalle on Pedidos_Subpartidas (id_pedidodetalle);

-- Orders with their customer's legal name as the order holds it; status 1 is authorised.
create view vw_listaPedidos (
    id_pedido, id_cliente, Folio, Razon_Social, Fecha_Entrega, status
) as
select p.id_pedido, p.id_cliente, p.Folio, p.Razon_Social, p.Fecha_Entrega, p.Status
from Pedidos p;

-- ====================================================================================================
-- Templates
-- A template's children carry its id and its GUID text in UID. Deleting an element
-- or a line item takes its line items and sub-items with it.
-- ====================================================================================================

create table Plantillas (
    id_plantilla integer primary key autoincrement,
    UID          uniqueidentifier char(38),
    Fecha        datetime,
    Descripcion  varchar(150),
    Costo        money default 0,
    Total        money default 0,
    Notas        ntext
);

create table Plantillas_Elementos (
    id_plantillaelemento integer primary key autoincrement,
    id_plantilla         bigint,
    id_producto          bigint,
    UID                  uniqueidentifier char(38),
    Descripcion          varchar(100),
    constraint FK_Plantillas_Elementos_id_plantilla foreign key (id_plantilla) references Plantillas (id_plantilla)
);

create index IX_Plantillas_Elementos_id_plantilla on Plantillas_Elementos (id_plantilla);

create table Plantillas_Partidas (
    id_plantillaProducto integer primary key autoincrement,
    id_plantilla         bigint,
    id_producto          bigint,
    UID                  uniqueidentifier char(38),
    Precio_Unitario      money default 0,
    Observaciones        ntext,
    Cantidad             int,
    Importe              money,
    id_plantillaelemento bigint,
    constraint FK_Plantillas_Partidas_id_plantilla foreign key (id_plantilla) references Plantillas (id_plantilla),
    constraint FK_Plantillas_Partidas_id_plantillaelemento foreign key (id_plantillaelemento) references Plantillas_Elementos (id_plantillaelemento) on delete cascade
);

create index IX_Plantillas_Partidas_id_plantilla on Plantillas_Partidas (id_plantilla);

create index IX_Plantillas_Partidas_id_plantillaelemento on Plantillas_Partidas (id_plantillaelemento);

create table Plantillas_Subpartidas (
    id_plantillasubpartidas integer primary key autoincrement,
    id_plantillaProducto    bigint,
    UID                     uniqueidentifier char(38),
    Descripcion             ntext,
    constraint FK_Plantillas_Subpartidas_id_plantillaProducto foreign key (id_plantillaProducto) references Plantillas_Partidas (id_plantillaProducto) on delete cascade
);

create index IX_Plantillas_Subpartidas_id_plantillaProducto on Plantillas_Subpartidas (id_plantillaProducto);

create table plantillas_Costeos (
    id_plantillaCosteo  integer primary key autoincrement,
    id_plantilla        bigint,
    id_costeo           bigint,
    UID                 uniqueidentifier char(38),
    Total_MORVE         money,
    Total_Cliente       money,
    Porcentaje_Ganancia decimal(5,2),
    Notas               varchar(512),
    constraint FK_plantillas_Costeos_id_plantilla foreign key (id_plantilla) references Plantillas (id_plantilla)
);

create index IX_plantillas_Costeos_id_plantilla on plantillas_Costeos (id_plantilla);

create table Plantillas_Documentos (
    id_PlantillaDocumento integer primary key autoincrement,
    id_Plantilla          bigint,
    id_usuario            bigint,
    UID                   uniqueidentifier char(38),
    Documento             varchar(512),
    Extension             varchar(20),
    Descripcion           varchar(512),
    constraint FK_Plantillas_Documentos_id_Plantilla foreign key (id_Plantilla) references Plantillas (id_plantilla)
);

create index IX_Plantillas_Documentos_id_Plantilla on Plantillas_Documentos (id_Plantilla);

-- ====================================================================================================
-- Production projects
-- Status 0 open, 1 closed, 9 cancelled. id_pedido, id_plantilla and id_cliente hold 0
-- when the project has none, so they carry no foreign key; neither does a line's element, which
-- is empty for a project without elements. Deleting a line item takes its sub-items with it.
-- ====================================================================================================

create table Produccion (
    id_produccion         integer primary key autoincrement,
    id_pedido             bigint,
    id_cliente            bigint,
    id_usuario            bigint,
    UID                   uniqueidentifier char(38),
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
    Notas                 ntext,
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

create index IX_Produccion_id_pedido on Produccion (id_pedido);

create table Produccion_Elementos (
    id_produccionelemento integer primary key autoincrement,
    id_produccion         bigint,
    id_producto           bigint,
    Descripcion           varchar(100),
    UID                   uniqueidentifier char(38),
    constraint FK_Produccion_Elementos_id_produccion foreign key (id_produccion) references Produccion (id_produccion)
);

create index IX_Produccion_Elementos_id_produccion on Produccion_Elementos (id_produccion);

-- Descripcion is long text: the product rule writes descriptions of up to 150 characters.
create table Produccion_Partidas (
    id_produccionPartida  integer primary key autoincrement,
    id_produccion         bigint,
    id_producto           bigint,
    UID                   uniqueidentifier char(38),
    Cantidad              int default 1,
    Precio_Unitario       money,
    Importe               money,
    Observaciones         ntext,
    id_produccionelemento bigint,
    Descripcion           text,
    constraint FK_Produccion_Partidas_id_produccion foreign key (id_produccion) references Produccion (id_produccion)
);

create index IX_Produccion_Partidas_id_produccion on Produccion_Partidas (id_produccion);

create index IX_Produccion_Partidas_id_produccionelemento on Produccion_Partidas (id_produccionelemento);

create table Produccion_Subpartidas (
    id_ProduccionSubpartida integer primary key autoincrement,
    id_produccionPartida    bigint,
    UID                     uniqueidentifier char(38),
    Descripcion             ntext,
    constraint FK_Produccion_Subpartidas_id_produccionPartida foreign key (id_produccionPartida) references Produccion_Partidas (id_produccionPartida) on delete cascade
);

create index IX_Produccion_Subpartidas_id_produccionPartida on Produccion_Subpartidas (id_produccionPartida);

create table Produccion_Costeos (
    id_produccionCosteo integer primary key autoincrement,
    id_produccion       bigint,
    id_costeo           bigint,
    UID                 uniqueidentifier char(38),
    Total_MORVE         money,
    Total_Cliente       money,
    Notas               varchar(512),
    Avance              int default 0,
    id_usuario          bigint,
    Porcentaje_Ganancia decimal(5,2),
    constraint FK_Produccion_Costeos_id_produccion foreign key (id_produccion) references Produccion (id_produccion)
);

create index IX_Produccion_Costeos_id_produccion on Produccion_Costeos (id_produccion);

-- One calendar event each; its costing line is not a foreign key, so removing a line
-- keeps its events on record.
create table Produccion_Avance (
    id_produccionAvance integer primary key autoincrement,
    id_produccion       bigint,
    id_produccionCosteo bigint,
    id_usuario          bigint,
    id_costeo           bigint,
    UID                 uniqueidentifier char(38),
    Fecha               datetime,
    Fecha_Inicio        datetime,
    Fecha_Fin           datetime,
    Titulo              varchar(50),
    Notas               ntext,
    TIPO                smallint default 0,
    EVENTTYPE           int default 0,
    OPTIONS             int default 0,
    LOCATION            varchar(100),
    Avance              int default 0,
    id_personal         bigint,
    constraint FK_Produccion_Avance_id_produccion foreign key (id_produccion) references Produccion (id_produccion)
);

create index IX_Produccion_Avance_id_produccion on Produccion_Avance (id_produccion);

create index IX_Produccion_Avance_id_produccionCosteo on Produccion_Avance (id_produccionCosteo);

-- Documento is the bare file name in the documents folder.
create table Produccion_Documentos (
    id_produccionDocumento integer primary key autoincrement,
    id_produccion          bigint,
    Documento              varchar(512),
    Extension              varchar(20),
    Descripcion            varchar(512),
    UID                    uniqueidentifier char(38),
    id_usuario             bigint,
    constraint FK_Produccion_Documentos_id_produccion foreign key (id_produccion) references Produccion (id_produccion)
);

create index IX_Produccion_Documentos_id_produccion on Produccion_Documentos (id_produccion);

create table Produccion_Disenos (
    id_produccionDiseno integer primary key autoincrement,
    id_produccion       bigint,
    id_usuario          bigint,
    UID                 uniqueidentifier char(38),
    Documento           varchar(512),
    Extension           varchar(20),
    Descripcion         varchar(512),
    constraint FK_Produccion_Disenos_id_produccion foreign key (id_produccion) references Produccion (id_produccion)
);

create index IX_Produccion_Disenos_id_produccion on Produccion_Disenos (id_produccion);

-- One row per week of a year; one count column per trailer model planned weekly.
create table Produccion_Programacion (
    id_produccionprogramacion integer primary key autoincrement,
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

-- One row per week and year: two users generating the same year at once cannot both store it.
create unique index UX_Produccion_Programacion_Year_Semana on Produccion_Programacion (Year, Semana);

-- Costing lines of projects with their concept's description and order.
create view vw_produccionCosteos (
    id_produccionCosteo, id_produccion, id_costeo, id_usuario, UID, Total_MORVE, Total_Cliente, Avance, Notas,
    Descripcion, Orden
) as
select pc.id_produccionCosteo, pc.id_produccion, pc.id_costeo, pc.id_usuario, pc.UID, pc.Total_MORVE, pc.Total_Cliente,
       pc.Avance, pc.Notas, c.Descripcion, c.Orden
from Produccion_Costeos pc
left join Costeo c on c.id_costeo = pc.id_costeo;
